-- The rows a new embedded database needs for its first start, loaded after
-- schema.sql (tresquel-sql --db FILE --create --load schema.sql --load
-- inicial.sql): the administrator ADMIN, the login of the first start, the
-- file of the shortage report, and the settings whose texts and look the
-- main window, the lookups and the voucher tools show (titles, price list
-- names, colours, decimals), as the demo has them. The company's own data
-- (setting NOMBRE, printed at the head of the report, its address and tax
-- numbers) are the user's to add.
INSERT INTO TA_USUARIOS (Nombre, Administrador, UNegocio, verproforma) VALUES ('ADMIN', 1, '   1', 0);
INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('TresquelManual', 'TresquelManual');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('THEME', '1', NULL, 'SISTEMA', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('NOMBREARTICULOS', 'Artículos', NULL, 'ARTICULOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('CANTIDADDECIMALES', '2', NULL, 'VENTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('CANTIDADDECIMALESVENTAS', '2', NULL, 'VENTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('TOP_DEFAULT', '1000', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('TOPCONSART', '1000', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('MOSTRARSTOCKENCONSULTAS', 'SI', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('STK_NIVEL1', '32768', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('STK_NIVEL2', '8388608', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('STK_NIVEL3', '255', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('STK_NIVEL4', '8421504', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('USACONSULTALIKE', 'NO', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('EXIGECLAVECONSULTALIKEARTICULOS', 'NO', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('CONSULTAARTICULOCONIMAGEN', 'NO', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('TITULOCLIENTES', 'Clientes', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('TITULOPROVEEDORES', 'Proveedores', NULL, 'CONSULTAS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('SEPARADORHORA', ':', NULL, 'SISTEMA', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('NOM_PCLASE1', 'Mayorista', NULL, 'PRECIOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('NOM_PCLASE2', 'Minorista', NULL, 'PRECIOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('NOM_PCLASE3', 'Lista 3', NULL, 'PRECIOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('NOM_PCLASE4', 'Lista 4', NULL, 'PRECIOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('NOM_PCLASE5', 'Lista 5', NULL, 'PRECIOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('NOM_PCLASE6', 'Lista 6', NULL, 'PRECIOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('NOM_PCLASE7', 'Lista 7', NULL, 'PRECIOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('NOM_PCLASE8', 'Lista 8', NULL, 'PRECIOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('SS_CONFIDENCIALIDAD', 'NO', NULL, 'SEGURIDAD', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('CFONDO', '12648447', NULL, 'SISTEMA', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('CLETRA', '0', NULL, 'SISTEMA', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('copias_efactura', '2', 'VENTAS');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('CobranzasCopiasPorPagina', '2', 'VENTAS');
