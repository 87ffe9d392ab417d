-- Demo rows of the demo database: company settings, users, the report of
-- the shortage report, a business unit and warehouse, the article
-- categories, types and suppliers, the articles and the stock shortages
-- registered by hand over the last two months.
-- Codes are stored right-aligned and padded with blanks to their width
-- ("   1" for categories, types, units and warehouses; 25 characters for
-- articles). Shortage dates are relative to the day the database is made.

-- Settings read at start-up and by the lookups.
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('NOMBRE', 'Distribuidora del Plata S.A.', NULL, 'EMPRESA', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('CUIT', '30-71234567-1', NULL, 'EMPRESA', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('CONDIVA', '1', NULL, 'EMPRESA', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('CONDIVAEMPRESA', '1', NULL, 'EMPRESA', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('THEME', '1', NULL, 'SISTEMA', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('NOMBREARTICULOS', 'Artículos', NULL, 'ARTICULOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('FECHAOPERHASTA', '31/12/2026', NULL, 'SISTEMA', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('UTILIZARFECHADIA', 'NO', NULL, 'SISTEMA', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('PERIODO', '2026', NULL, 'SISTEMA', 0);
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

-- Users: ADMIN is the administrator the demo connects as.
INSERT INTO TA_USUARIOS (Nombre, Administrador, UNegocio, verproforma) VALUES ('ADMIN', 1, '   1', 0);
INSERT INTO TA_USUARIOS (Nombre, Administrador, UNegocio, verproforma) VALUES ('MGOMEZ', 0, '   1', 0);
INSERT INTO TA_USUARIOS (Nombre, Administrador, UNegocio, verproforma) VALUES ('JPEREZ', 0, '   1', 0);

-- The menu entry of this program and the administrator's task.
INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('STK020', 'Tresquel', 'Faltantes de stock registrados manualmente');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'STK020');

-- The shortage report: the file TresquelManual.rpt of the program folder.
INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('TresquelManual', 'TresquelManual');

-- Business unit and warehouse.
INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Descripcion, razon_social, Cuit, PDV, usaefc) VALUES ('   1', 'Casa central', 'Distribuidora del Plata S.A.', '30-71234567-1', '0001', 0);
INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion, UnidadNegocio) VALUES ('   1', 'Depósito central', '   1');

-- Article categories.
INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   1', 'Almacén');
INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   2', 'Bebidas sin alcohol');
INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   3', 'Bebidas con alcohol');
INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   4', 'Limpieza');
INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   5', 'Perfumería');
INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   6', 'Lácteos y refrigerados');

-- Article types.
INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('   1', 'Mercadería de reventa');
INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('   2', 'Marca propia');
INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('   3', 'Insumos');
INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('   4', 'Promociones');

-- Suppliers.
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110001', 'Molinos del Sur S.A.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110002', 'Aguas y Jugos del Litoral S.A.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110003', 'Bodegas Cuyanas S.R.L.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110004', 'Química Pampeana S.A.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110005', 'Lácteos del Valle S.A.', 0);

-- Articles: reorder point, stock in the central warehouse, wholesale and
-- retail prices.
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10001', 'Yerba mate con palo 1 kg', '   1', '   1', '2110001', 0, 24, 60, '   1', 2850.00, 3850.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10002', 'Azúcar común tipo A 1 kg', '   1', '   1', '2110001', 0, 30, 12, '   1', 1150.00, 1550.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10003', 'Harina de trigo 000 1 kg', '   1', '   1', '2110001', 0, 30, 45, '   1', 780.00, 1050.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10004', 'Fideos tallarines 500 g', '   1', '   1', '2110001', 0, 40, 0, '   1', 920.00, 1240.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10005', 'Arroz largo fino 1 kg', '   1', '   1', '2110001', 0, 20, 20, '   1', 1340.00, 1810.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10006', 'Aceite de girasol 1,5 l', '   1', '   1', '2110001', 0, 24, 8, '   1', 2600.00, 3510.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10007', 'Galletitas de agua 300 g', '   1', '   1', '2110001', 0, 0, 36, '   1', 890.00, 1200.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10008', 'Puré de tomate 520 g', '   1', '   1', '2110001', 0, 36, 50, '   1', 650.00, 880.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10009', 'Sal fina 500 g', '   1', '   2', '2110001', 0, 12, 30, '   1', 420.00, 570.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10010', 'Café molido 250 g', '   1', '   1', '2110001', 0, 10, 3, '   1', 3900.00, 5260.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10011', 'Bolsa camiseta 40x50 x 100 u.', '   1', '   3', '2110001', 0, 5, 9, '   1', 2100.00, 2840.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10012', 'Combo desayuno yerba y azúcar', '   1', '   4', '2110001', 1, 0, 0, '   1', 3800.00, 5130.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20001', 'Agua mineral sin gas 2 l', '   2', '   1', '2110002', 0, 48, 96, '   1', 690.00, 930.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20002', 'Gaseosa cola 2,25 l', '   2', '   1', '2110002', 0, 48, 30, '   1', 1750.00, 2360.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20003', 'Jugo de naranja 1 l', '   2', '   1', '2110002', 0, 24, 24, '   1', 1250.00, 1690.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20004', 'Soda en sifón 2 l', '   2', '   1', '2110002', 0, 30, 0, '   1', 540.00, 730.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20005', 'Agua saborizada pomelo 1,5 l', '   2', '   1', '2110002', 0, 0, 18, '   1', 980.00, 1320.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30001', 'Vino tinto Malbec 750 ml', '   3', '   1', '2110003', 0, 24, 40, '   1', 4200.00, 5670.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30002', 'Vino blanco Torrontés 750 ml', '   3', '   1', '2110003', 0, 12, 6, '   1', 3900.00, 5260.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30003', 'Cerveza rubia 1 l', '   3', '   1', '2110003', 0, 60, 72, '   1', 1650.00, 2230.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30004', 'Aperitivo amargo 750 ml', '   3', '   1', '2110003', 0, 12, 2, '   1', 7800.00, 10530.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30005', 'Sidra 720 ml', '   3', '   1', '2110003', 0, 0, 15, '   1', 2300.00, 3100.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30006', 'Promo asado vino y soda', '   3', '   4', '2110003', 0, 0, 4, '   1', 4500.00, 6080.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40001', 'Lavandina 2 l', '   4', '   2', '2110004', 0, 24, 50, '   1', 980.00, 1320.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40002', 'Detergente 750 ml', '   4', '   1', '2110004', 0, 24, 10, '   1', 1450.00, 1960.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40003', 'Jabón en polvo 800 g', '   4', '   1', '2110004', 0, 12, 12, '   1', 2750.00, 3710.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40004', 'Limpiador de pisos lavanda 900 ml', '   4', '   1', '2110004', 0, 12, 0, '   1', 1300.00, 1760.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40005', 'Papel higiénico 4 rollos 30 m', '   4', '   1', '2110004', 0, 30, 44, '   1', 1900.00, 2560.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50001', 'Jabón de tocador 90 g', '   5', '   1', '2110004', 0, 36, 20, '   1', 580.00, 780.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50002', 'Shampoo 400 ml', '   5', '   1', '2110004', 0, 12, 14, '   1', 3200.00, 4320.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50003', 'Pasta dental 90 g', '   5', '   1', '2110004', 0, 24, 5, '   1', 1700.00, 2300.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60001', 'Leche entera sachet 1 l', '   6', '   1', '2110005', 0, 60, 80, '   1', 1050.00, 1420.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60002', 'Yogur bebible frutilla 1 l', '   6', '   1', '2110005', 0, 24, 10, '   1', 1800.00, 2430.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60003', 'Manteca 200 g', '   6', '   1', '2110005', 0, 20, 20, '   1', 2400.00, 3240.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60004', 'Queso cremoso por kg', '   6', '   1', '2110005', 0, 10, 0, '   1', 7900.00, 10660.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60005', 'Dulce de leche 400 g', '   6', '   1', '2110005', 0, 24, 30, '   1', 2100.00, 2840.00);

-- Shortages registered by hand over the last two months (F12 in the
-- article lookup), dated back from the day the database is made.
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-56 days', '+11:39:24'), '                    10005', 'Arroz largo fino 1 kg', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-55 days', '+15:29:30'), '                    10008', 'Puré de tomate 520 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-53 days', '+14:55:35'), '                    10009', 'Sal fina 500 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-50 days', '+13:29:37'), '                    50001', 'Jabón de tocador 90 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-49 days', '+16:19:41'), '                    10002', 'Azúcar común tipo A 1 kg', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-47 days', '+19:19:41'), '                    10004', 'Fideos tallarines 500 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-40 days', '+11:31:43'), '                    10004', 'Fideos tallarines 500 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-37 days', '+12:33:31'), '                    10006', 'Aceite de girasol 1,5 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-36 days', '+18:11:06'), '                    30004', 'Aperitivo amargo 750 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-35 days', '+09:23:39'), '                    10010', 'Café molido 250 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-34 days', '+13:09:44'), '                    20003', 'Jugo de naranja 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-32 days', '+17:11:16'), '                    10001', 'Yerba mate con palo 1 kg', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-31 days', '+19:10:33'), '                    30001', 'Vino tinto Malbec 750 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-30 days', '+13:10:39'), '                    10002', 'Azúcar común tipo A 1 kg', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-30 days', '+18:51:35'), '                    10004', 'Fideos tallarines 500 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-27 days', '+10:34:07'), '                    30003', 'Cerveza rubia 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-26 days', '+14:06:30'), '                    40004', 'Limpiador de pisos lavanda 900 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-26 days', '+14:58:55'), '                    20005', 'Agua saborizada pomelo 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-24 days', '+09:35:45'), '                    20002', 'Gaseosa cola 2,25 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-23 days', '+17:23:30'), '                    30001', 'Vino tinto Malbec 750 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-23 days', '+18:56:24'), '                    40005', 'Papel higiénico 4 rollos 30 m', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-22 days', '+17:03:06'), '                    10008', 'Puré de tomate 520 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-22 days', '+19:22:38'), '                    30005', 'Sidra 720 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-20 days', '+11:50:11'), '                    40002', 'Detergente 750 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-19 days', '+17:04:07'), '                    50002', 'Shampoo 400 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-19 days', '+19:24:56'), '                    50002', 'Shampoo 400 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-15 days', '+18:40:37'), '                    10008', 'Puré de tomate 520 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-13 days', '+09:13:28'), '                    10004', 'Fideos tallarines 500 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-11 days', '+13:09:59'), '                    40005', 'Papel higiénico 4 rollos 30 m', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-11 days', '+15:25:35'), '                    10006', 'Aceite de girasol 1,5 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-10 days', '+14:34:23'), '                    10001', 'Yerba mate con palo 1 kg', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-10 days', '+14:41:03'), '                    30005', 'Sidra 720 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-9 days', '+19:54:32'), '                    30005', 'Sidra 720 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-7 days', '+13:37:03'), '                    60005', 'Dulce de leche 400 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-6 days', '+10:06:47'), '                    30004', 'Aperitivo amargo 750 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-6 days', '+10:09:14'), '                    10010', 'Café molido 250 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-6 days', '+16:27:03'), '                    20005', 'Agua saborizada pomelo 1,5 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-5 days', '+09:17:30'), '                    50003', 'Pasta dental 90 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-4 days', '+11:02:35'), '                    40004', 'Limpiador de pisos lavanda 900 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-4 days', '+11:49:18'), '                    60002', 'Yogur bebible frutilla 1 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-3 days', '+09:27:26'), '                    20003', 'Jugo de naranja 1 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-3 days', '+18:04:48'), '                    40005', 'Papel higiénico 4 rollos 30 m', 'JPEREZ');
