# MySQL dump
CREATE TABLE `users` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `name` VARCHAR(40) DEFAULT 'it\'s',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;
/* spans
   lines */
SELECT "double", 'single
line two' FROM dual LIMIT 10;
