-- The rows a new embedded database needs for its first start, loaded after
-- schema.sql (tresquel-sql --db FILE --create --load schema.sql --load
-- inicial.sql): the administrator ADMIN, the login of the first start, and
-- the file of the shortage report. The company's name (setting NOMBRE,
-- printed at the head of the report) is the user's to add.
INSERT INTO TA_USUARIOS (Nombre, Administrador, UNegocio, verproforma) VALUES ('ADMIN', 1, '   1', 0);
INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('TresquelManual', 'TresquelManual');
