-- A table of users
CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    name VARCHAR(40) NOT NULL DEFAULT 'nobody'
);
/* a comment
   over two lines */
INSERT INTO users VALUES (1, 'it''s
two lines');
SELECT name FROM users WHERE id BETWEEN 1 AND 10.5 ORDER BY name;
