-- PostgreSQL function
CREATE OR REPLACE FUNCTION add_one(n integer) RETURNS integer AS $$
BEGIN
    RETURN n + 1;
END;
$$ LANGUAGE plpgsql;
SELECT name FROM users WHERE name ILIKE 'a%' LIMIT 5 OFFSET 2;
