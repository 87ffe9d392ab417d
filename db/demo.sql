-- Demo rows of the demo database: company settings, users, the menu
-- entries and tasks the access log reads, the report of the shortage
-- report, a business unit and warehouse, the article categories, types and
-- suppliers, about 120 articles and the stock shortages registered by hand
-- over the last six months.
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

-- Users: ADMIN is the administrator the demo connects as; the others are
-- the warehouse, sales and purchasing staff.
INSERT INTO TA_USUARIOS (Nombre, Administrador, UNegocio, verproforma) VALUES ('ADMIN', 1, '   1', 0);
INSERT INTO TA_USUARIOS (Nombre, Administrador, UNegocio, verproforma) VALUES ('MGOMEZ', 0, '   1', 0);
INSERT INTO TA_USUARIOS (Nombre, Administrador, UNegocio, verproforma) VALUES ('JPEREZ', 0, '   1', 0);
INSERT INTO TA_USUARIOS (Nombre, Administrador, UNegocio, verproforma) VALUES ('LFERNANDEZ', 0, '   1', 0);

-- Menu entries of the suite and the tasks granted to each user; the access
-- log takes the task whose entry starts this program.
INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('STK020', 'Tresquel', 'Faltantes de stock registrados manualmente');
INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('STK010', 'KVStock', 'Movimientos de stock');
INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('VTA001', 'KVVentas', 'Facturación');
INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('CMP001', 'KVCompras', 'Órdenes de compra');
INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('ADM001', 'TV310HK', 'Menú principal');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'STK020');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'STK010');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'VTA001');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'CMP001');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ADMIN', 'ADM001');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('MGOMEZ', 'STK020');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('MGOMEZ', 'STK010');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('JPEREZ', 'VTA001');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('JPEREZ', 'STK020');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('LFERNANDEZ', 'CMP001');
INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('LFERNANDEZ', 'STK020');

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

-- Suppliers (the last one no longer supplies).
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110001', 'Molinos del Sur S.A.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110002', 'Aguas y Jugos del Litoral S.A.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110003', 'Bodegas Cuyanas S.R.L.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110004', 'Química Pampeana S.A.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110005', 'Lácteos del Valle S.A.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110006', 'Distribuidora Norte Grande S.R.L.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110007', 'Cervecería del Paraná S.A.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110008', 'Higiene Total S.A.', 0);
INSERT INTO VT_PROVEEDORES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('2110009', 'Envases Rosario S.R.L.', 1);

-- Articles: reorder point, stock in the central warehouse, wholesale and
-- retail prices. Codes: the category's ten-thousand plus a serial.
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10001', 'Yerba mate con palo 1 kg', '   1', '   1', '2110001', 0, 6, 10, '   1', 2850.00, 3850.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10002', 'Yerba mate suave 500 g', '   1', '   1', '2110001', 0, 20, 17, '   1', 1650.00, 2230.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10003', 'Azúcar común tipo A 1 kg', '   1', '   1', '2110006', 0, 24, 25, '   1', 1150.00, 1550.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10004', 'Harina de trigo 000 1 kg', '   1', '   1', '2110006', 0, 20, 32, '   1', 780.00, 1050.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10005', 'Harina leudante 1 kg', '   1', '   2', '2110001', 0, 24, 0, '   1', 990.00, 1340.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10006', 'Fideos tallarines 500 g', '   1', '   1', '2110001', 1, 0, 0, '   1', 920.00, 1240.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10007', 'Fideos mostachol 500 g', '   1', '   2', '2110006', 0, 36, 46, '   1', 920.00, 1240.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10008', 'Arroz largo fino 1 kg', '   1', '   1', '2110001', 0, 20, 9, '   1', 1340.00, 1810.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10009', 'Arroz doble carolina 1 kg', '   1', '   1', '2110006', 0, 48, 64, '   1', 1420.00, 1920.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10010', 'Aceite de girasol 1,5 l', '   1', '   1', '2110001', 0, 12, 6, '   1', 2600.00, 3510.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10011', 'Aceite de oliva 500 ml', '   1', '   1', '2110006', 0, 20, 35, '   1', 6900.00, 9320.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10012', 'Galletitas de agua 300 g', '   1', '   1', '2110006', 0, 30, 142, '   1', 890.00, 1200.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10013', 'Galletitas dulces surtidas 400 g', '   1', '   1', '2110006', 0, 12, 6, '   1', 1380.00, 1860.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10014', 'Puré de tomate 520 g', '   1', '   1', '2110001', 0, 12, 31, '   1', 650.00, 880.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10015', 'Sal fina 500 g', '   1', '   1', '2110001', 0, 36, 0, '   1', 420.00, 570.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10016', 'Café molido 250 g', '   1', '   1', '2110006', 0, 20, 0, '   1', 3900.00, 5260.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10017', 'Té en saquitos x 50', '   1', '   1', '2110006', 0, 20, 32, '   1', 1250.00, 1690.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10018', 'Lentejas 400 g', '   1', '   1', '2110001', 0, 12, 0, '   1', 1100.00, 1480.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10019', 'Polenta instantánea 500 g', '   1', '   1', '2110001', 0, 60, 74, '   1', 870.00, 1170.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10020', 'Mermelada de durazno 454 g', '   1', '   1', '2110001', 0, 24, 0, '   1', 1680.00, 2270.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    10021', 'Combo desayuno yerba y azúcar', '   1', '   4', '2110006', 0, 24, 20, '   1', 3800.00, 5130.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20001', 'Agua mineral sin gas 2 l', '   2', '   1', '2110002', 0, 60, 94, '   1', 690.00, 930.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20002', 'Agua mineral con gas 1,5 l', '   2', '   1', '2110002', 0, 12, 31, '   1', 720.00, 970.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20003', 'Gaseosa cola 2,25 l', '   2', '   1', '2110006', 0, 24, 25, '   1', 1750.00, 2360.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20004', 'Gaseosa lima limón 2,25 l', '   2', '   1', '2110002', 0, 36, 51, '   1', 1650.00, 2230.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20005', 'Gaseosa naranja 1,5 l', '   2', '   1', '2110002', 0, 24, 16, '   1', 1390.00, 1880.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20006', 'Jugo de naranja 1 l', '   2', '   1', '2110006', 0, 48, 85, '   1', 1250.00, 1690.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20007', 'Jugo de manzana 1 l', '   2', '   2', '2110006', 0, 12, 0, '   1', 1250.00, 1690.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20008', 'Jugo en polvo naranja x 18 u.', '   2', '   1', '2110002', 0, 48, 0, '   1', 2900.00, 3920.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20009', 'Soda en sifón 2 l', '   2', '   1', '2110006', 0, 30, 0, '   1', 540.00, 730.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20010', 'Agua saborizada pomelo 1,5 l', '   2', '   1', '2110006', 0, 36, 125, '   1', 980.00, 1320.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20011', 'Agua saborizada manzana 1,5 l', '   2', '   2', '2110006', 0, 20, 0, '   1', 980.00, 1320.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20012', 'Bebida isotónica 500 ml', '   2', '   1', '2110002', 0, 24, 23, '   1', 1150.00, 1550.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20013', 'Amargo serrano 1,5 l', '   2', '   1', '2110006', 0, 10, 25, '   1', 1450.00, 1960.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20014', 'Tónica 1,5 l', '   2', '   2', '2110006', 0, 24, 26, '   1', 1490.00, 2010.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20015', 'Jugo concentrado naranja 1 l', '   2', '   1', '2110002', 0, 48, 0, '   1', 2100.00, 2840.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20016', 'Agua mineral sin gas 6,25 l', '   2', '   1', '2110006', 0, 24, 9, '   1', 1890.00, 2550.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20017', 'Gaseosa cola sin azúcar 1,5 l', '   2', '   1', '2110002', 0, 24, 0, '   1', 1390.00, 1880.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    20018', 'Pack gaseosas surtidas x 6', '   2', '   4', '2110006', 0, 6, 2, '   1', 8900.00, 12020.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30001', 'Vino tinto Malbec 750 ml', '   3', '   1', '2110003', 0, 0, 0, '   1', 4200.00, 5670.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30002', 'Vino tinto Cabernet 750 ml', '   3', '   1', '2110007', 0, 24, 32, '   1', 4300.00, 5800.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30003', 'Vino blanco Torrontés 750 ml', '   3', '   1', '2110007', 0, 30, 40, '   1', 3900.00, 5260.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30004', 'Vino rosado 750 ml', '   3', '   1', '2110003', 0, 48, 48, '   1', 3700.00, 5000.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30005', 'Vino tinto de mesa 1 l', '   3', '   1', '2110003', 0, 12, 38, '   1', 2100.00, 2840.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30006', 'Cerveza rubia 1 l', '   3', '   1', '2110007', 0, 12, 40, '   1', 1650.00, 2230.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30007', 'Cerveza negra 1 l', '   3', '   2', '2110007', 0, 60, 7, '   1', 1850.00, 2500.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30008', 'Cerveza rubia lata 473 ml', '   3', '   1', '2110007', 0, 0, 0, '   1', 1150.00, 1550.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30009', 'Aperitivo amargo 750 ml', '   3', '   1', '2110007', 0, 20, 0, '   1', 7800.00, 10530.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30010', 'Fernet 750 ml', '   3', '   1', '2110007', 0, 24, 26, '   1', 9800.00, 13230.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30011', 'Sidra 720 ml', '   3', '   1', '2110007', 1, 0, 1, '   1', 2300.00, 3100.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30012', 'Espumante extra brut 750 ml', '   3', '   1', '2110003', 0, 24, 45, '   1', 6500.00, 8780.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30013', 'Vermut rosso 1 l', '   3', '   1', '2110003', 0, 0, 0, '   1', 5200.00, 7020.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30014', 'Licor de dulce de leche 700 ml', '   3', '   2', '2110003', 0, 36, 100, '   1', 6100.00, 8240.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30015', 'Whisky nacional 750 ml', '   3', '   1', '2110003', 0, 48, 0, '   1', 12500.00, 16880.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30016', 'Promo asado vino y soda', '   3', '   4', '2110003', 0, 48, 15, '   1', 4500.00, 6080.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    30017', 'Caja vino tinto x 6', '   3', '   4', '2110003', 0, 24, 12, '   1', 23500.00, 31730.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40001', 'Lavandina 2 l', '   4', '   1', '2110004', 0, 60, 0, '   1', 980.00, 1320.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40002', 'Lavandina en gel 700 ml', '   4', '   1', '2110008', 0, 24, 4, '   1', 1250.00, 1690.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40003', 'Detergente 750 ml', '   4', '   1', '2110008', 1, 60, 32, '   1', 1450.00, 1960.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40004', 'Detergente 300 ml', '   4', '   1', '2110009', 0, 0, 0, '   1', 780.00, 1050.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40005', 'Jabón en polvo 800 g', '   4', '   1', '2110008', 0, 12, 14, '   1', 2750.00, 3710.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40006', 'Jabón líquido para ropa 3 l', '   4', '   2', '2110009', 0, 12, 9, '   1', 7400.00, 9990.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40007', 'Suavizante 900 ml', '   4', '   1', '2110009', 0, 0, 3, '   1', 1900.00, 2560.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40008', 'Limpiador de pisos lavanda 900 ml', '   4', '   1', '2110008', 0, 10, 24, '   1', 1300.00, 1760.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40009', 'Limpiador desinfectante 900 ml', '   4', '   1', '2110008', 0, 10, 0, '   1', 1450.00, 1960.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40010', 'Papel higiénico 4 rollos 30 m', '   4', '   1', '2110008', 0, 20, 22, '   1', 1900.00, 2560.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40011', 'Papel higiénico 12 rollos 30 m', '   4', '   2', '2110008', 0, 0, 1, '   1', 5200.00, 7020.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40012', 'Rollo de cocina x 3', '   4', '   1', '2110004', 0, 12, 0, '   1', 1850.00, 2500.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40013', 'Esponja multiuso x 3', '   4', '   1', '2110009', 0, 60, 71, '   1', 890.00, 1200.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40014', 'Bolsas de residuos 50x70 x 10', '   4', '   3', '2110009', 0, 60, 33, '   1', 780.00, 1050.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40015', 'Insecticida en aerosol 360 ml', '   4', '   1', '2110004', 1, 60, 62, '   1', 3100.00, 4180.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40016', 'Trapo de piso gris', '   4', '   3', '2110008', 0, 30, 32, '   1', 890.00, 1200.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40017', 'Guantes de látex talle M', '   4', '   3', '2110008', 0, 60, 58, '   1', 1100.00, 1480.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40018', 'Bolsa camiseta 40x50 x 100 u.', '   4', '   3', '2110004', 0, 0, 3, '   1', 2100.00, 2840.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40019', 'Alcohol en gel 250 ml', '   4', '   1', '2110008', 0, 6, 5, '   1', 1350.00, 1820.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    40020', 'Desodorante de ambiente 360 ml', '   4', '   1', '2110004', 0, 20, 29, '   1', 1700.00, 2300.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50001', 'Jabón de tocador 90 g', '   5', '   1', '2110008', 0, 30, 0, '   1', 580.00, 780.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50002', 'Jabón de tocador x 3', '   5', '   1', '2110008', 0, 20, 25, '   1', 1590.00, 2150.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50003', 'Shampoo 400 ml', '   5', '   1', '2110008', 0, 12, 12, '   1', 3200.00, 4320.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50004', 'Acondicionador 400 ml', '   5', '   1', '2110008', 0, 30, 0, '   1', 3300.00, 4460.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50005', 'Pasta dental 90 g', '   5', '   1', '2110004', 0, 12, 19, '   1', 1700.00, 2300.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50006', 'Cepillo dental medio', '   5', '   1', '2110004', 1, 24, 49, '   1', 1100.00, 1480.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50007', 'Desodorante en aerosol 150 ml', '   5', '   1', '2110004', 0, 60, 0, '   1', 2400.00, 3240.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50008', 'Crema de enjuague 930 ml', '   5', '   2', '2110004', 0, 6, 19, '   1', 5200.00, 7020.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50009', 'Toallitas húmedas x 50', '   5', '   1', '2110004', 0, 30, 8, '   1', 1600.00, 2160.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50010', 'Pañales talle G x 30', '   5', '   1', '2110004', 0, 24, 25, '   1', 12900.00, 17420.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50011', 'Algodón 140 g', '   5', '   1', '2110008', 0, 60, 0, '   1', 1250.00, 1690.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50012', 'Hisopos x 200', '   5', '   1', '2110004', 0, 10, 17, '   1', 980.00, 1320.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50013', 'Protector solar FPS 30 200 ml', '   5', '   1', '2110004', 0, 24, 0, '   1', 8900.00, 12020.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50014', 'Máquina de afeitar descartable x 2', '   5', '   1', '2110008', 0, 20, 58, '   1', 1450.00, 1960.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50015', 'Crema de manos 100 g', '   5', '   2', '2110008', 0, 36, 28, '   1', 2100.00, 2840.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50016', 'Jabón líquido de manos 250 ml', '   5', '   1', '2110004', 0, 10, 27, '   1', 1450.00, 1960.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50017', 'Toallas femeninas x 16', '   5', '   1', '2110008', 0, 0, 1, '   1', 1750.00, 2360.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    50018', 'Enjuague bucal 500 ml', '   5', '   1', '2110008', 0, 6, 0, '   1', 3400.00, 4590.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60001', 'Leche entera sachet 1 l', '   6', '   1', '2110005', 0, 0, 0, '   1', 1050.00, 1420.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60002', 'Leche descremada sachet 1 l', '   6', '   1', '2110006', 0, 60, 44, '   1', 1050.00, 1420.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60003', 'Leche larga vida 1 l', '   6', '   1', '2110005', 0, 6, 19, '   1', 1250.00, 1690.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60004', 'Yogur bebible frutilla 1 l', '   6', '   1', '2110006', 0, 6, 0, '   1', 1800.00, 2430.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60005', 'Yogur firme vainilla 190 g', '   6', '   1', '2110005', 0, 48, 75, '   1', 690.00, 930.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60006', 'Manteca 200 g', '   6', '   1', '2110006', 0, 48, 0, '   1', 2400.00, 3240.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60007', 'Queso cremoso por kg', '   6', '   1', '2110006', 0, 0, 4, '   1', 7900.00, 10660.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60008', 'Queso rallado 150 g', '   6', '   1', '2110005', 0, 24, 14, '   1', 2300.00, 3100.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60009', 'Queso untable 290 g', '   6', '   1', '2110005', 0, 12, 2, '   1', 2100.00, 2840.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60010', 'Dulce de leche 400 g', '   6', '   1', '2110006', 0, 12, 0, '   1', 2100.00, 2840.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60011', 'Crema de leche 200 ml', '   6', '   1', '2110005', 0, 36, 30, '   1', 1500.00, 2030.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60012', 'Postre de chocolate 120 g', '   6', '   1', '2110005', 0, 30, 11, '   1', 790.00, 1070.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60013', 'Huevos blancos x 12', '   6', '   1', '2110005', 0, 48, 37, '   1', 2700.00, 3650.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60014', 'Tapas para empanadas x 12', '   6', '   1', '2110006', 0, 48, 99, '   1', 1300.00, 1760.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60015', 'Tapa para tarta x 2', '   6', '   1', '2110005', 0, 20, 56, '   1', 1250.00, 1690.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60016', 'Salchichas x 6', '   6', '   1', '2110006', 0, 48, 123, '   1', 1650.00, 2230.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60017', 'Jamón cocido feteado 200 g', '   6', '   1', '2110006', 0, 48, 0, '   1', 3200.00, 4320.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60018', 'Ñoquis de papa 500 g', '   6', '   1', '2110005', 0, 6, 5, '   1', 1800.00, 2430.00);
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Precio2) VALUES ('                    60019', 'Ravioles de verdura 500 g', '   6', '   1', '2110006', 0, 24, 0, '   1', 2600.00, 3510.00);

-- Shortages registered by hand over the last six months (F12 in the
-- article lookup), dated back from the day the database is made, between
-- 08:00 and 20:00. Some articles run out far more often than others.
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-182 days', '+09:41:44'), '                    60004', 'Yogur bebible frutilla 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-182 days', '+10:03:01'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-182 days', '+14:00:38'), '                    30013', 'Vermut rosso 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-182 days', '+17:29:44'), '                    60014', 'Tapas para empanadas x 12', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-181 days', '+11:17:19'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-180 days', '+09:13:32'), '                    30013', 'Vermut rosso 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-180 days', '+14:28:32'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-180 days', '+15:46:35'), '                    60011', 'Crema de leche 200 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-180 days', '+17:49:01'), '                    30008', 'Cerveza rubia lata 473 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-179 days', '+16:15:17'), '                    60011', 'Crema de leche 200 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-178 days', '+16:13:47'), '                    20011', 'Agua saborizada manzana 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-178 days', '+16:28:32'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-177 days', '+11:06:17'), '                    60006', 'Manteca 200 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-177 days', '+11:19:09'), '                    10021', 'Combo desayuno yerba y azúcar', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-177 days', '+13:02:58'), '                    40004', 'Detergente 300 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-177 days', '+15:00:17'), '                    40008', 'Limpiador de pisos lavanda 900 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-176 days', '+11:19:18'), '                    10009', 'Arroz doble carolina 1 kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-176 days', '+12:36:42'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-176 days', '+12:53:20'), '                    40015', 'Insecticida en aerosol 360 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-176 days', '+16:41:18'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-176 days', '+18:43:41'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-175 days', '+10:17:01'), '                    20003', 'Gaseosa cola 2,25 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-175 days', '+10:44:46'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-174 days', '+10:26:29'), '                    60011', 'Crema de leche 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-174 days', '+17:14:51'), '                    30005', 'Vino tinto de mesa 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-173 days', '+10:54:36'), '                    60012', 'Postre de chocolate 120 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-173 days', '+12:08:50'), '                    20009', 'Soda en sifón 2 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-172 days', '+09:43:06'), '                    20018', 'Pack gaseosas surtidas x 6', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-172 days', '+11:01:29'), '                    40018', 'Bolsa camiseta 40x50 x 100 u.', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-171 days', '+11:38:04'), '                    50015', 'Crema de manos 100 g', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-170 days', '+09:05:29'), '                    50013', 'Protector solar FPS 30 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-170 days', '+10:26:36'), '                    40017', 'Guantes de látex talle M', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-170 days', '+16:45:03'), '                    50015', 'Crema de manos 100 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-170 days', '+17:08:39'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-170 days', '+17:11:55'), '                    30005', 'Vino tinto de mesa 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-170 days', '+19:57:38'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-168 days', '+08:43:54'), '                    60007', 'Queso cremoso por kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-167 days', '+12:00:19'), '                    10002', 'Yerba mate suave 500 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-167 days', '+15:57:03'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-167 days', '+16:33:00'), '                    60004', 'Yogur bebible frutilla 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-167 days', '+16:55:06'), '                    30012', 'Espumante extra brut 750 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-165 days', '+18:02:58'), '                    10021', 'Combo desayuno yerba y azúcar', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-163 days', '+08:21:43'), '                    30001', 'Vino tinto Malbec 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-163 days', '+14:56:25'), '                    40012', 'Rollo de cocina x 3', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-163 days', '+16:01:57'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-162 days', '+08:53:07'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-162 days', '+16:05:20'), '                    10010', 'Aceite de girasol 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-161 days', '+10:20:54'), '                    30007', 'Cerveza negra 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-161 days', '+10:22:22'), '                    40012', 'Rollo de cocina x 3', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-161 days', '+12:14:17'), '                    20013', 'Amargo serrano 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-161 days', '+12:21:12'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-160 days', '+11:13:04'), '                    30010', 'Fernet 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-160 days', '+14:04:51'), '                    40016', 'Trapo de piso gris', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-159 days', '+09:13:48'), '                    10021', 'Combo desayuno yerba y azúcar', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-159 days', '+09:17:24'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-159 days', '+13:18:48'), '                    50015', 'Crema de manos 100 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-158 days', '+10:44:04'), '                    20007', 'Jugo de manzana 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-158 days', '+14:08:13'), '                    10021', 'Combo desayuno yerba y azúcar', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-158 days', '+14:23:32'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-158 days', '+15:32:11'), '                    60014', 'Tapas para empanadas x 12', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-158 days', '+17:34:08'), '                    10011', 'Aceite de oliva 500 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-157 days', '+11:13:02'), '                    40009', 'Limpiador desinfectante 900 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-157 days', '+13:50:41'), '                    30007', 'Cerveza negra 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-157 days', '+15:02:39'), '                    60006', 'Manteca 200 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-157 days', '+18:55:50'), '                    10010', 'Aceite de girasol 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-156 days', '+11:54:00'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-156 days', '+16:31:51'), '                    60012', 'Postre de chocolate 120 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-155 days', '+11:22:52'), '                    10015', 'Sal fina 500 g', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-155 days', '+14:19:04'), '                    10015', 'Sal fina 500 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-155 days', '+15:04:27'), '                    30013', 'Vermut rosso 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-155 days', '+15:41:49'), '                    20015', 'Jugo concentrado naranja 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-154 days', '+08:07:53'), '                    40017', 'Guantes de látex talle M', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-154 days', '+08:09:09'), '                    10016', 'Café molido 250 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-154 days', '+15:27:27'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-154 days', '+17:22:58'), '                    60012', 'Postre de chocolate 120 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-153 days', '+10:50:01'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-153 days', '+14:01:50'), '                    20016', 'Agua mineral sin gas 6,25 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-152 days', '+16:26:03'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-152 days', '+17:19:57'), '                    20014', 'Tónica 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-151 days', '+12:04:05'), '                    20002', 'Agua mineral con gas 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-150 days', '+08:21:25'), '                    30007', 'Cerveza negra 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-150 days', '+09:59:36'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-150 days', '+10:08:34'), '                    10015', 'Sal fina 500 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-150 days', '+11:53:23'), '                    60011', 'Crema de leche 200 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-149 days', '+09:35:15'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-149 days', '+10:52:53'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-149 days', '+12:47:29'), '                    40004', 'Detergente 300 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-149 days', '+18:47:19'), '                    60012', 'Postre de chocolate 120 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-148 days', '+10:03:04'), '                    10021', 'Combo desayuno yerba y azúcar', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-148 days', '+10:04:01'), '                    40017', 'Guantes de látex talle M', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-147 days', '+10:48:24'), '                    20013', 'Amargo serrano 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-147 days', '+12:15:14'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-147 days', '+16:15:33'), '                    20003', 'Gaseosa cola 2,25 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-146 days', '+11:36:06'), '                    40004', 'Detergente 300 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-146 days', '+18:01:29'), '                    30012', 'Espumante extra brut 750 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-146 days', '+19:32:46'), '                    50004', 'Acondicionador 400 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-145 days', '+10:41:44'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-144 days', '+10:07:29'), '                    50016', 'Jabón líquido de manos 250 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-144 days', '+12:24:23'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-144 days', '+14:17:24'), '                    30010', 'Fernet 750 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-144 days', '+16:54:27'), '                    40011', 'Papel higiénico 12 rollos 30 m', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-143 days', '+09:43:27'), '                    10005', 'Harina leudante 1 kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-143 days', '+14:57:13'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-143 days', '+17:20:04'), '                    20016', 'Agua mineral sin gas 6,25 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-142 days', '+09:53:19'), '                    50015', 'Crema de manos 100 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-142 days', '+09:55:33'), '                    20013', 'Amargo serrano 1,5 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-142 days', '+11:53:57'), '                    20008', 'Jugo en polvo naranja x 18 u.', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-142 days', '+17:36:08'), '                    10021', 'Combo desayuno yerba y azúcar', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-141 days', '+09:09:13'), '                    50016', 'Jabón líquido de manos 250 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-141 days', '+10:17:38'), '                    60007', 'Queso cremoso por kg', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-141 days', '+13:48:10'), '                    30010', 'Fernet 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-141 days', '+17:15:49'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-140 days', '+08:34:46'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-140 days', '+09:54:24'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-140 days', '+15:56:33'), '                    20018', 'Pack gaseosas surtidas x 6', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-140 days', '+16:19:56'), '                    20013', 'Amargo serrano 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-140 days', '+16:48:36'), '                    40017', 'Guantes de látex talle M', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-140 days', '+17:15:22'), '                    60007', 'Queso cremoso por kg', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-139 days', '+12:40:23'), '                    50013', 'Protector solar FPS 30 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-139 days', '+17:32:12'), '                    60011', 'Crema de leche 200 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-138 days', '+10:38:14'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-138 days', '+11:41:33'), '                    10002', 'Yerba mate suave 500 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-138 days', '+15:01:12'), '                    10007', 'Fideos mostachol 500 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-137 days', '+10:16:14'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-137 days', '+11:08:34'), '                    10021', 'Combo desayuno yerba y azúcar', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-137 days', '+12:15:09'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-137 days', '+18:42:01'), '                    60011', 'Crema de leche 200 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-136 days', '+14:41:49'), '                    40017', 'Guantes de látex talle M', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-135 days', '+11:18:17'), '                    20015', 'Jugo concentrado naranja 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-134 days', '+11:04:52'), '                    10015', 'Sal fina 500 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-133 days', '+08:10:19'), '                    30007', 'Cerveza negra 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-133 days', '+18:02:43'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-132 days', '+09:25:17'), '                    40017', 'Guantes de látex talle M', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-132 days', '+10:38:37'), '                    60013', 'Huevos blancos x 12', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-132 days', '+11:48:38'), '                    50007', 'Desodorante en aerosol 150 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-132 days', '+15:01:12'), '                    20011', 'Agua saborizada manzana 1,5 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-131 days', '+12:20:52'), '                    20017', 'Gaseosa cola sin azúcar 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-130 days', '+09:01:58'), '                    10008', 'Arroz largo fino 1 kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-130 days', '+10:16:07'), '                    30007', 'Cerveza negra 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-129 days', '+10:25:48'), '                    30005', 'Vino tinto de mesa 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-127 days', '+16:32:46'), '                    40004', 'Detergente 300 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-126 days', '+09:33:45'), '                    40010', 'Papel higiénico 4 rollos 30 m', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-126 days', '+17:50:51'), '                    60012', 'Postre de chocolate 120 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-125 days', '+08:36:33'), '                    10021', 'Combo desayuno yerba y azúcar', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-125 days', '+11:38:04'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-125 days', '+13:43:10'), '                    60011', 'Crema de leche 200 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-125 days', '+16:29:05'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-125 days', '+17:03:56'), '                    30012', 'Espumante extra brut 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-124 days', '+09:26:19'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-124 days', '+16:23:07'), '                    40009', 'Limpiador desinfectante 900 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-124 days', '+16:31:41'), '                    10020', 'Mermelada de durazno 454 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-124 days', '+16:34:57'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-123 days', '+09:49:46'), '                    20014', 'Tónica 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-123 days', '+11:37:26'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-123 days', '+11:42:10'), '                    60007', 'Queso cremoso por kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-123 days', '+15:53:51'), '                    10021', 'Combo desayuno yerba y azúcar', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-123 days', '+18:34:34'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-122 days', '+10:44:12'), '                    30005', 'Vino tinto de mesa 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-122 days', '+11:57:48'), '                    30003', 'Vino blanco Torrontés 750 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-121 days', '+10:31:43'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-120 days', '+12:28:06'), '                    10009', 'Arroz doble carolina 1 kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-120 days', '+15:04:31'), '                    30005', 'Vino tinto de mesa 1 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-119 days', '+10:36:38'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-119 days', '+11:52:14'), '                    40017', 'Guantes de látex talle M', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-118 days', '+10:10:15'), '                    30005', 'Vino tinto de mesa 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-118 days', '+13:49:18'), '                    50004', 'Acondicionador 400 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-118 days', '+18:03:16'), '                    10020', 'Mermelada de durazno 454 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-116 days', '+09:59:35'), '                    60011', 'Crema de leche 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-115 days', '+19:33:57'), '                    30010', 'Fernet 750 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-114 days', '+08:07:36'), '                    60011', 'Crema de leche 200 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-114 days', '+09:59:35'), '                    50014', 'Máquina de afeitar descartable x 2', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-114 days', '+18:11:45'), '                    30005', 'Vino tinto de mesa 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-113 days', '+14:26:39'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-113 days', '+15:24:48'), '                    30007', 'Cerveza negra 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-113 days', '+19:21:17'), '                    50009', 'Toallitas húmedas x 50', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-112 days', '+09:13:28'), '                    30007', 'Cerveza negra 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-112 days', '+16:21:16'), '                    20013', 'Amargo serrano 1,5 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-112 days', '+18:44:49'), '                    60011', 'Crema de leche 200 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-112 days', '+19:47:04'), '                    50010', 'Pañales talle G x 30', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-111 days', '+10:29:36'), '                    10016', 'Café molido 250 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-110 days', '+15:21:21'), '                    60012', 'Postre de chocolate 120 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-110 days', '+15:49:31'), '                    60011', 'Crema de leche 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-109 days', '+08:54:58'), '                    30001', 'Vino tinto Malbec 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-109 days', '+10:53:12'), '                    60011', 'Crema de leche 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-109 days', '+15:08:04'), '                    60007', 'Queso cremoso por kg', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-108 days', '+12:27:23'), '                    20015', 'Jugo concentrado naranja 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-108 days', '+14:46:39'), '                    40006', 'Jabón líquido para ropa 3 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-108 days', '+17:30:23'), '                    60017', 'Jamón cocido feteado 200 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-107 days', '+09:56:18'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-107 days', '+10:29:37'), '                    30005', 'Vino tinto de mesa 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-107 days', '+10:52:26'), '                    30010', 'Fernet 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-106 days', '+10:30:15'), '                    50016', 'Jabón líquido de manos 250 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-106 days', '+17:56:18'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-105 days', '+10:41:51'), '                    40011', 'Papel higiénico 12 rollos 30 m', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-105 days', '+12:01:51'), '                    30001', 'Vino tinto Malbec 750 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-105 days', '+15:09:13'), '                    60004', 'Yogur bebible frutilla 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-104 days', '+11:53:43'), '                    30005', 'Vino tinto de mesa 1 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-104 days', '+12:25:38'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-104 days', '+13:19:12'), '                    60013', 'Huevos blancos x 12', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-103 days', '+14:44:20'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-102 days', '+11:07:53'), '                    20013', 'Amargo serrano 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-102 days', '+12:06:43'), '                    20004', 'Gaseosa lima limón 2,25 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-101 days', '+08:16:27'), '                    20012', 'Bebida isotónica 500 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-101 days', '+10:56:01'), '                    30005', 'Vino tinto de mesa 1 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-101 days', '+11:57:09'), '                    20013', 'Amargo serrano 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-101 days', '+16:04:09'), '                    60008', 'Queso rallado 150 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-101 days', '+19:44:58'), '                    60016', 'Salchichas x 6', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-100 days', '+11:57:07'), '                    20008', 'Jugo en polvo naranja x 18 u.', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-100 days', '+14:20:19'), '                    60012', 'Postre de chocolate 120 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-100 days', '+15:54:32'), '                    60006', 'Manteca 200 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-99 days', '+10:53:27'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-99 days', '+13:23:19'), '                    60007', 'Queso cremoso por kg', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-98 days', '+10:13:13'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-98 days', '+10:40:57'), '                    10021', 'Combo desayuno yerba y azúcar', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-98 days', '+12:04:55'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-98 days', '+12:44:40'), '                    30007', 'Cerveza negra 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-98 days', '+16:01:44'), '                    50002', 'Jabón de tocador x 3', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-97 days', '+16:37:01'), '                    30010', 'Fernet 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-94 days', '+11:49:12'), '                    10021', 'Combo desayuno yerba y azúcar', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-94 days', '+14:19:43'), '                    10011', 'Aceite de oliva 500 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-94 days', '+18:46:17'), '                    10001', 'Yerba mate con palo 1 kg', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-93 days', '+11:00:21'), '                    50005', 'Pasta dental 90 g', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-93 days', '+16:17:37'), '                    10003', 'Azúcar común tipo A 1 kg', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-92 days', '+12:28:21'), '                    60004', 'Yogur bebible frutilla 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-92 days', '+16:45:13'), '                    30005', 'Vino tinto de mesa 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-91 days', '+16:49:45'), '                    60013', 'Huevos blancos x 12', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-90 days', '+10:39:54'), '                    60013', 'Huevos blancos x 12', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-90 days', '+10:51:14'), '                    30005', 'Vino tinto de mesa 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-90 days', '+12:26:23'), '                    50005', 'Pasta dental 90 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-88 days', '+14:56:49'), '                    40010', 'Papel higiénico 4 rollos 30 m', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-88 days', '+17:47:26'), '                    60012', 'Postre de chocolate 120 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-87 days', '+12:12:54'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-87 days', '+15:03:58'), '                    60007', 'Queso cremoso por kg', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-87 days', '+17:05:33'), '                    10019', 'Polenta instantánea 500 g', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-87 days', '+17:40:12'), '                    60012', 'Postre de chocolate 120 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-87 days', '+17:52:16'), '                    30012', 'Espumante extra brut 750 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-87 days', '+18:11:07'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-86 days', '+09:46:56'), '                    60002', 'Leche descremada sachet 1 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-86 days', '+09:53:56'), '                    50013', 'Protector solar FPS 30 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-86 days', '+11:39:10'), '                    10021', 'Combo desayuno yerba y azúcar', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-86 days', '+15:53:06'), '                    60012', 'Postre de chocolate 120 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-86 days', '+15:58:02'), '                    30012', 'Espumante extra brut 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-86 days', '+17:34:10'), '                    20003', 'Gaseosa cola 2,25 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-85 days', '+09:19:23'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-84 days', '+10:43:06'), '                    20010', 'Agua saborizada pomelo 1,5 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-84 days', '+11:35:53'), '                    50008', 'Crema de enjuague 930 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-83 days', '+10:45:12'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-83 days', '+14:54:51'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-83 days', '+16:00:02'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-83 days', '+16:24:13'), '                    50014', 'Máquina de afeitar descartable x 2', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-82 days', '+15:47:07'), '                    10021', 'Combo desayuno yerba y azúcar', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-81 days', '+09:06:25'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-81 days', '+09:26:47'), '                    30006', 'Cerveza rubia 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-81 days', '+11:51:27'), '                    10001', 'Yerba mate con palo 1 kg', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-81 days', '+14:24:29'), '                    40004', 'Detergente 300 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-81 days', '+14:31:38'), '                    10008', 'Arroz largo fino 1 kg', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-80 days', '+11:07:32'), '                    40012', 'Rollo de cocina x 3', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-80 days', '+11:11:15'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-80 days', '+15:59:24'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-80 days', '+16:18:10'), '                    60011', 'Crema de leche 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-80 days', '+16:40:19'), '                    20003', 'Gaseosa cola 2,25 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-79 days', '+08:46:32'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-79 days', '+08:56:18'), '                    50001', 'Jabón de tocador 90 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-79 days', '+10:24:11'), '                    30012', 'Espumante extra brut 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-79 days', '+10:28:34'), '                    40017', 'Guantes de látex talle M', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-78 days', '+10:51:59'), '                    10021', 'Combo desayuno yerba y azúcar', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-78 days', '+11:30:08'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-78 days', '+17:17:06'), '                    50013', 'Protector solar FPS 30 200 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-77 days', '+09:39:10'), '                    30004', 'Vino rosado 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-77 days', '+11:50:13'), '                    40004', 'Detergente 300 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-77 days', '+17:51:55'), '                    40017', 'Guantes de látex talle M', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-76 days', '+08:55:56'), '                    30010', 'Fernet 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-76 days', '+09:34:18'), '                    30012', 'Espumante extra brut 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-76 days', '+12:53:17'), '                    30012', 'Espumante extra brut 750 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-76 days', '+18:05:38'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-75 days', '+11:33:30'), '                    30012', 'Espumante extra brut 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-75 days', '+12:40:34'), '                    30012', 'Espumante extra brut 750 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-75 days', '+14:04:12'), '                    40009', 'Limpiador desinfectante 900 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-74 days', '+15:56:36'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-74 days', '+16:24:05'), '                    10015', 'Sal fina 500 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-74 days', '+18:24:33'), '                    60002', 'Leche descremada sachet 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-73 days', '+16:05:44'), '                    60001', 'Leche entera sachet 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-72 days', '+09:26:10'), '                    20003', 'Gaseosa cola 2,25 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-72 days', '+09:51:10'), '                    50013', 'Protector solar FPS 30 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-72 days', '+13:59:35'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-71 days', '+08:04:13'), '                    30015', 'Whisky nacional 750 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-70 days', '+12:29:02'), '                    40010', 'Papel higiénico 4 rollos 30 m', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-70 days', '+16:43:37'), '                    10021', 'Combo desayuno yerba y azúcar', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-69 days', '+14:43:24'), '                    20017', 'Gaseosa cola sin azúcar 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-69 days', '+16:57:57'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-68 days', '+18:04:29'), '                    40010', 'Papel higiénico 4 rollos 30 m', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-66 days', '+10:51:05'), '                    20002', 'Agua mineral con gas 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-66 days', '+11:32:38'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-66 days', '+19:16:10'), '                    30010', 'Fernet 750 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-65 days', '+09:31:10'), '                    20017', 'Gaseosa cola sin azúcar 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-64 days', '+10:14:57'), '                    50006', 'Cepillo dental medio', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-64 days', '+15:55:26'), '                    30010', 'Fernet 750 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-64 days', '+16:51:29'), '                    30012', 'Espumante extra brut 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-64 days', '+19:59:18'), '                    30005', 'Vino tinto de mesa 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-63 days', '+12:31:59'), '                    60007', 'Queso cremoso por kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-62 days', '+17:12:08'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-61 days', '+15:16:30'), '                    60011', 'Crema de leche 200 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-60 days', '+11:04:42'), '                    20016', 'Agua mineral sin gas 6,25 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-60 days', '+17:11:48'), '                    50012', 'Hisopos x 200', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-60 days', '+18:30:04'), '                    60011', 'Crema de leche 200 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-59 days', '+10:47:35'), '                    20004', 'Gaseosa lima limón 2,25 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-59 days', '+14:19:47'), '                    60002', 'Leche descremada sachet 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-58 days', '+14:09:30'), '                    10017', 'Té en saquitos x 50', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-58 days', '+17:11:19'), '                    10021', 'Combo desayuno yerba y azúcar', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-58 days', '+18:06:11'), '                    60011', 'Crema de leche 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-57 days', '+09:32:26'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-57 days', '+16:58:30'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-56 days', '+19:57:43'), '                    30012', 'Espumante extra brut 750 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-55 days', '+09:55:47'), '                    10021', 'Combo desayuno yerba y azúcar', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-55 days', '+17:32:46'), '                    50001', 'Jabón de tocador 90 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-53 days', '+08:15:52'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-53 days', '+14:49:23'), '                    60004', 'Yogur bebible frutilla 1 l', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-52 days', '+08:44:28'), '                    40007', 'Suavizante 900 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-52 days', '+10:19:07'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-52 days', '+10:53:55'), '                    50015', 'Crema de manos 100 g', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-52 days', '+16:40:26'), '                    30004', 'Vino rosado 750 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-51 days', '+15:34:15'), '                    10009', 'Arroz doble carolina 1 kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-49 days', '+15:02:58'), '                    60011', 'Crema de leche 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-48 days', '+10:25:49'), '                    40017', 'Guantes de látex talle M', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-47 days', '+11:10:11'), '                    20008', 'Jugo en polvo naranja x 18 u.', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-47 days', '+15:54:26'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-47 days', '+16:04:58'), '                    20010', 'Agua saborizada pomelo 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-47 days', '+18:05:08'), '                    10021', 'Combo desayuno yerba y azúcar', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-46 days', '+10:48:52'), '                    50018', 'Enjuague bucal 500 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-46 days', '+14:46:52'), '                    20013', 'Amargo serrano 1,5 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-46 days', '+16:23:12'), '                    60011', 'Crema de leche 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-45 days', '+09:41:43'), '                    50013', 'Protector solar FPS 30 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-45 days', '+14:45:04'), '                    20018', 'Pack gaseosas surtidas x 6', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-45 days', '+19:58:20'), '                    10001', 'Yerba mate con palo 1 kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-44 days', '+10:34:51'), '                    60006', 'Manteca 200 g', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-43 days', '+09:06:14'), '                    30007', 'Cerveza negra 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-43 days', '+15:21:47'), '                    30004', 'Vino rosado 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-42 days', '+10:20:51'), '                    20010', 'Agua saborizada pomelo 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-42 days', '+10:49:03'), '                    30012', 'Espumante extra brut 750 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-41 days', '+18:38:56'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-40 days', '+14:05:25'), '                    30012', 'Espumante extra brut 750 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-40 days', '+16:11:45'), '                    20013', 'Amargo serrano 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-40 days', '+16:17:14'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-40 days', '+17:16:21'), '                    60001', 'Leche entera sachet 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-39 days', '+08:36:46'), '                    10013', 'Galletitas dulces surtidas 400 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-39 days', '+17:44:20'), '                    60002', 'Leche descremada sachet 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-38 days', '+09:54:56'), '                    20017', 'Gaseosa cola sin azúcar 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-38 days', '+16:12:17'), '                    20010', 'Agua saborizada pomelo 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-38 days', '+19:55:34'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-37 days', '+09:13:58'), '                    30015', 'Whisky nacional 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-37 days', '+13:29:44'), '                    30012', 'Espumante extra brut 750 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-36 days', '+15:34:48'), '                    20012', 'Bebida isotónica 500 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-36 days', '+16:23:10'), '                    10015', 'Sal fina 500 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-36 days', '+16:52:55'), '                    30005', 'Vino tinto de mesa 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-34 days', '+18:46:35'), '                    60007', 'Queso cremoso por kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-33 days', '+16:44:41'), '                    40011', 'Papel higiénico 12 rollos 30 m', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-33 days', '+18:31:23'), '                    10015', 'Sal fina 500 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-32 days', '+12:56:04'), '                    10001', 'Yerba mate con palo 1 kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-31 days', '+11:31:17'), '                    40017', 'Guantes de látex talle M', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-31 days', '+11:34:09'), '                    20015', 'Jugo concentrado naranja 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-31 days', '+13:07:44'), '                    10021', 'Combo desayuno yerba y azúcar', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-31 days', '+14:45:24'), '                    50014', 'Máquina de afeitar descartable x 2', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-31 days', '+16:20:51'), '                    20006', 'Jugo de naranja 1 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-30 days', '+15:19:58'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-30 days', '+19:36:07'), '                    60003', 'Leche larga vida 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-29 days', '+08:05:15'), '                    40019', 'Alcohol en gel 250 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-29 days', '+16:48:59'), '                    50008', 'Crema de enjuague 930 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-27 days', '+09:58:36'), '                    60011', 'Crema de leche 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-26 days', '+11:11:38'), '                    10016', 'Café molido 250 g', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-25 days', '+08:46:10'), '                    30010', 'Fernet 750 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-25 days', '+11:31:05'), '                    10016', 'Café molido 250 g', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-25 days', '+15:50:16'), '                    20013', 'Amargo serrano 1,5 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-25 days', '+16:39:21'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-24 days', '+09:55:47'), '                    10011', 'Aceite de oliva 500 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-23 days', '+08:01:08'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-23 days', '+09:06:15'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-23 days', '+12:36:46'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-22 days', '+08:37:20'), '                    60012', 'Postre de chocolate 120 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-21 days', '+18:25:21'), '                    40010', 'Papel higiénico 4 rollos 30 m', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-21 days', '+18:45:56'), '                    50010', 'Pañales talle G x 30', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-20 days', '+11:22:09'), '                    40005', 'Jabón en polvo 800 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-20 days', '+14:06:39'), '                    50018', 'Enjuague bucal 500 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-20 days', '+18:18:45'), '                    30010', 'Fernet 750 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-19 days', '+08:10:20'), '                    50014', 'Máquina de afeitar descartable x 2', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-19 days', '+11:23:22'), '                    10021', 'Combo desayuno yerba y azúcar', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-19 days', '+16:29:23'), '                    10021', 'Combo desayuno yerba y azúcar', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-18 days', '+12:22:03'), '                    10008', 'Arroz largo fino 1 kg', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-18 days', '+16:32:02'), '                    30010', 'Fernet 750 ml', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-18 days', '+17:53:18'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-17 days', '+14:23:37'), '                    40009', 'Limpiador desinfectante 900 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-17 days', '+16:19:47'), '                    60004', 'Yogur bebible frutilla 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-16 days', '+12:24:58'), '                    60012', 'Postre de chocolate 120 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-16 days', '+14:36:30'), '                    60011', 'Crema de leche 200 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-16 days', '+17:56:16'), '                    30007', 'Cerveza negra 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-15 days', '+11:06:51'), '                    20014', 'Tónica 1,5 l', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-15 days', '+16:30:40'), '                    40017', 'Guantes de látex talle M', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-14 days', '+10:38:07'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-14 days', '+15:26:02'), '                    10001', 'Yerba mate con palo 1 kg', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-14 days', '+16:04:27'), '                    30013', 'Vermut rosso 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-14 days', '+17:18:20'), '                    30012', 'Espumante extra brut 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-12 days', '+09:14:30'), '                    60004', 'Yogur bebible frutilla 1 l', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-11 days', '+09:26:56'), '                    50014', 'Máquina de afeitar descartable x 2', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-11 days', '+13:59:40'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-11 days', '+16:31:02'), '                    40020', 'Desodorante de ambiente 360 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-11 days', '+16:53:39'), '                    10009', 'Arroz doble carolina 1 kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-10 days', '+17:41:38'), '                    60011', 'Crema de leche 200 ml', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-10 days', '+18:19:37'), '                    40002', 'Lavandina en gel 700 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-9 days', '+10:36:42'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-9 days', '+13:18:19'), '                    60008', 'Queso rallado 150 g', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-9 days', '+17:08:40'), '                    40017', 'Guantes de látex talle M', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-9 days', '+18:41:11'), '                    60014', 'Tapas para empanadas x 12', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-8 days', '+14:46:10'), '                    10020', 'Mermelada de durazno 454 g', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-8 days', '+17:43:06'), '                    50013', 'Protector solar FPS 30 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-7 days', '+13:26:28'), '                    40016', 'Trapo de piso gris', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-7 days', '+16:11:05'), '                    30010', 'Fernet 750 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-6 days', '+08:13:51'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-6 days', '+10:03:14'), '                    60011', 'Crema de leche 200 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-6 days', '+18:34:14'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-5 days', '+12:19:12'), '                    10008', 'Arroz largo fino 1 kg', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-5 days', '+13:02:56'), '                    20013', 'Amargo serrano 1,5 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-5 days', '+14:18:37'), '                    10021', 'Combo desayuno yerba y azúcar', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-5 days', '+17:13:10'), '                    10020', 'Mermelada de durazno 454 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-4 days', '+08:02:56'), '                    50005', 'Pasta dental 90 g', 'ADMIN');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-4 days', '+12:40:40'), '                    60006', 'Manteca 200 g', 'JPEREZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-4 days', '+17:05:11'), '                    40009', 'Limpiador desinfectante 900 ml', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-4 days', '+17:32:40'), '                    60002', 'Leche descremada sachet 1 l', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-3 days', '+08:52:51'), '                    10020', 'Mermelada de durazno 454 g', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-3 days', '+17:11:44'), '                    50014', 'Máquina de afeitar descartable x 2', 'MGOMEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-2 days', '+12:34:37'), '                    50013', 'Protector solar FPS 30 200 ml', 'LFERNANDEZ');
INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (datetime('now', 'localtime', 'start of day', '-1 days', '+09:38:52'), '                    50014', 'Máquina de afeitar descartable x 2', 'JPEREZ');

-- Only working days: a Saturday moves to its Friday, a Sunday to the Monday
-- before it (never into the future).
UPDATE V_MV_FALTANTES SET FechaHora = datetime(FechaHora, CASE strftime('%w', FechaHora) WHEN '6' THEN '-1 days' WHEN '0' THEN '-6 days' ELSE '+0 days' END);

-- ---------------------------------------------------------------------------
-- Vouchers to print: the electronic invoice FC 0001-00000045-A of customer
-- C001 (three lines) paid in cash at the counter by CBCT 0001-00000046-X,
-- the receipt CB 0001-00000047-X and the purchase invoice FCC
-- 0001-00001234-A.
-- Type codes are stored right-aligned to four characters.
-- ---------------------------------------------------------------------------
INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES ('   1', 'Responsable Inscripto');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('CALLE', 'Av. Corrientes', 'EMPRESA');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('PISO', '3', 'EMPRESA');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('Departamento', 'B', 'EMPRESA');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('LOCALIDAD', 'Ciudad de Buenos Aires', 'EMPRESA');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('CPOSTAL', 'C1043', 'EMPRESA');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('TELEFONO', '011 4321-5678', 'EMPRESA');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('NROINGRESOSBRUTOS', '901-123456-7', 'EMPRESA');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('INICIOACTIVIDADES', '01/03/2010', 'EMPRESA');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('PROVINCIA', 'Buenos Aires', 'EMPRESA');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('copias_efactura', '2', 'VENTAS');
-- The folder of the electronic forms (eFC-A.RPT): scripts/demo writes the
-- demo program folder into it.
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('RUTA_FORMULARIOS_EFACTURA', '', 'VENTAS');

INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO, NUMERO_DOCUMENTO) VALUES ('C001', 'Ferretería San Martín S.R.L.', 'Marta Gómez', '30712345679');
INSERT INTO MA_CUENTAS (Codigo, Descripcion, MedioDePago) VALUES ('1.1.01', 'Caja', 'EF');

INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNEGOCIO, ID, IDCOMPLEMENTO, Fecha, Moneda, Importe, CodCpteAfip, documentotipo, documentonumero, CondicionIva, CUENTA)
    VALUES ('  FC', '000100000045A', '   1', 45, 0, '2024-03-15 00:00:00', '   1', 1210.5, 1, 'CUIT', '30-71234567-9', '   1', 'C001');
INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, fecha_CPTE, CAE, VencimientoCAE) VALUES ('  FC', '000100000045A', '2024-03-15 00:00:00', '74123456789012', '2024-03-25 00:00:00');
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, Total, AlicIVA, CantidadUd, IdUnidadBase, Equiv_UDBase, CANTIDAD_ORIGEN)
    VALUES ('  FC', '000100000045A', 0, 'A1', 'Llave francesa 10"', 'UN', 5, 121, 100, 605, 21, 5, 'UN', 1, 5);
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, Total, AlicIVA, CantidadUd, IdUnidadBase, Equiv_UDBase, CANTIDAD_ORIGEN)
    VALUES ('  FC', '000100000045A', 0, 'A2', 'Destornillador Phillips', 'UN', 4, 90.75, 75, 363, 21, 4, 'UN', 1, 4);
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, Total, AlicIVA, CantidadUd, IdUnidadBase, Equiv_UDBase, CANTIDAD_ORIGEN)
    VALUES ('  FC', '000100000045A', 0, 'A3', 'Cinta métrica 5 m', 'UN', 2, 121.25, 100.21, 242.5, 21, 2, 'UN', 1, 2);

INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNEGOCIO, ID, IDCOMPLEMENTO, Fecha, Importe, CUENTA)
    VALUES ('CBCT', '000100000046X', '   1', 46, 0, '2024-03-15 00:00:00', 1210.5, 'C001');
INSERT INTO MV_APLICACION (TC_PRINT, IDCOMPROBANTE_PRINT, TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, CUENTA, IMPORTE, Sucursal, Numero, letra)
    VALUES ('CBCT', '000100000046X', 'CBCT', '000100000046X', '  FC', '000100000045A', '0001', '00000045', 'A', 'C001', 1210.5, '0001', '00000046', 'X');
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], [DEBE-HABER])
    VALUES ('CBCT', '0001', '00000046', 'X', '1.1.01', 'Cobro FC 0001-00000045-A', 1210.5, '2024-03-15 00:00:00', '2024', 3, 1, 'D');

-- The invoice prints two copies on screen; its form is FC.rpt.
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault) VALUES ('  FC', 'A', NULL, '', '2', '30', 'Pantalla');
INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('FC-A', 'FC');

-- The receipt CB 0001-00000047-X of C001 collects an earlier invoice,
-- FC 0001-00000044-A (its header only), in cash, with a cheque and less a
-- gross-income withholding. Receipts print two copies, a page each; the
-- form of receipts (CB and the counter receipt CBCT) is CB.rpt.
INSERT INTO V_TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('011', 'Banco de la Nación Argentina');
INSERT INTO MA_CUENTAS (Codigo, Descripcion, MedioDePago) VALUES ('1.1.02', 'Valores a depositar', 'CH');
INSERT INTO MA_CUENTAS (Codigo, Descripcion, MedioDePago) VALUES ('1.1.05', 'Retención Ingresos Brutos sufrida', 'RB');
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNEGOCIO, ID, IDCOMPLEMENTO, Fecha, Moneda, Importe, CondicionIva, CUENTA)
    VALUES ('  FC', '000100000044A', '   1', 44, 0, '2024-03-01 00:00:00', '   1', 2420, '   1', 'C001');
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNEGOCIO, ID, IDCOMPLEMENTO, Fecha, Importe, CUENTA)
    VALUES ('  CB', '000100000047X', '   1', 47, 0, '2024-03-20 00:00:00', 2420, 'C001');
INSERT INTO MV_APLICACION (TC_PRINT, IDCOMPROBANTE_PRINT, TC, IDCOMPROBANTE, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, CUENTA, IMPORTE, Sucursal, Numero, letra)
    VALUES ('  CB', '000100000047X', '  CB', '000100000047X', '  FC', '000100000044A', '0001', '00000044', 'A', 'C001', 2420, '0001', '00000047', 'X');
INSERT INTO VE_SALDOAPLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, CUENTA, SALDO) VALUES ('  FC', '0001', '00000044', 'A', 'C001', 0);
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], [DEBE-HABER])
    VALUES ('  CB', '0001', '00000047', 'X', 'C001', 'Cobranza FC 0001-00000044-A', -2420, '2024-03-20 00:00:00', '2024', 3, 2, 'H');
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], [DEBE-HABER])
    VALUES ('  CB', '0001', '00000047', 'X', '1.1.01', 'Cobranza FC 0001-00000044-A', 1000, '2024-03-20 00:00:00', '2024', 3, 2, 'D');
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], [DEBE-HABER], NROCOMPROBANTEBANCARIO, IdBanco, Vencimiento, ChPropio)
    VALUES ('  CB', '0001', '00000047', 'X', '1.1.02', 'Cobranza FC 0001-00000044-A', 1370, '2024-03-20 00:00:00', '2024', 3, 2, 'D', '12345678', '011', '2024-04-20 00:00:00', 0);
INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, Detalle, IMPORTE, FECHA, PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], [DEBE-HABER])
    VALUES ('  CB', '0001', '00000047', 'X', '1.1.05', 'Cobranza FC 0001-00000044-A', 50, '2024-03-20 00:00:00', '2024', 3, 2, 'D');
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, Grupo) VALUES ('CobranzasCopiasPorPagina', '2', 'VENTAS');
INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('CB-X', 'CB');
INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('CBCT-X', 'CB');

-- The purchase invoice FCC 0001-00001234-A of the supplier Molinos del Sur:
-- two lines, the lot and due date of the yerba mate, and an observation.
-- Its form is CpteCompras.rpt.
INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES (' FCC', 'Factura de compra', 'COMPRAS');
INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES (' FCC', '000100001234A', '2110001', '2024-03-12 00:00:00', 87120);
INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, AlicIVA, Total)
    VALUES (' FCC', '000100001234A', '                    10001', 'Yerba mate con palo 1 kg', 'UN', 24, 2541, 21, 60984);
INSERT INTO C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, AlicIVA, Total)
    VALUES (' FCC', '000100001234A', '                    10005', 'Harina leudante 1 kg', 'UN', 30, 871.2, 21, 26136);
INSERT INTO C_MV_CPTESERIES (TC, IDCOMPROBANTE, IdArticulo, Nro_Serie, Nro_Lote, Vencimiento, Cantidad)
    VALUES (' FCC', '000100001234A', '                    10001', '', 'L2403-17', '2025-09-30 00:00:00', 24);
INSERT INTO C_MV_CPTE_Observ (TC, IDCOMPROBANTE, Observacion)
    VALUES (' FCC', '000100001234A', 'Entregado en el depósito central con el remito R 0002-00005678.');
INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('FCC-A', 'CpteCompras');

-- ---------------------------------------------------------------------------
-- A restaurant order for the kitchen printer, and an order note printed by
-- category.
-- ---------------------------------------------------------------------------
INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   7', 'Cocina');
INSERT INTO V_TA_RUBROS (IDRUBRO, DESCRIPCION) VALUES ('   8', 'Barra');
INSERT INTO V_TA_VENDEDORES (IDVENDEDOR, NOMBRE) VALUES ('   1', 'Juan');
-- talledefault: C is prepared in the kitchen, B served at the bar.
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Pesable, talledefault) VALUES ('                    90001', 'Milanesa napolitana con papas fritas', '   7', '   1', '2110001', 0, 0, 0, '   1', 4500.00, 0, 'C');
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Pesable, talledefault) VALUES ('                    90002', 'Ensalada mixta', '   7', '   1', '2110001', 0, 0, 0, '   1', 2200.00, 0, 'C');
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IdRubro, IdTipo, CuentaProveedor, Suspendido, PuntoPedido, Stock, Deposito, Precio1, Pesable, talledefault) VALUES ('                    90003', 'Cerveza tirada 500 cc', '   8', '   1', '2110001', 0, 0, 0, '   1', 1800.00, 0, 'B');

-- Order PE 0001-00000012-X, table 5, waiter Juan: the cutlet is still to be
-- prepared, the salad is ready, the beer goes to the bar.
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNEGOCIO, ID, IDCOMPLEMENTO, Fecha, Importe, transporte, IdVendedor, Nombre)
    VALUES ('  PE', '000100000012X', '   1', 12, 0, '2024-03-15 21:30:00', 14500, '5', '   1', 'Mesa 5');
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, Total, Cantidadpreparada, CANTIDADAFACTURAR)
    VALUES ('  PE', '000100000012X', 0, '                    90001', 'Milanesa napolitana con papas fritas', 'UN', 2, 4500, 3719.01, 9000, 0, 0);
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, Total, Cantidadpreparada, CANTIDADAFACTURAR)
    VALUES ('  PE', '000100000012X', 0, '                    90002', 'Ensalada mixta', 'UN', 1, 2200, 1818.18, 2200, 1, 0);
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, Total, Cantidadpreparada, CANTIDADAFACTURAR)
    VALUES ('  PE', '000100000012X', 0, '                    90003', 'Cerveza tirada 500 cc', 'UN', 2, 1650, 1363.64, 3300, 0, 0);

-- Order note NP 0001-00000013-X with kitchen and bar articles; the kitchen
-- printer gets a copy restricted to its category.
INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, UNEGOCIO, ID, IDCOMPLEMENTO, Fecha, Importe, transporte, IdVendedor)
    VALUES ('  NP', '000100000013X', '   1', 13, 0, '2024-03-15 21:45:00', 6300, '5', '   1');
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, Total)
    VALUES ('  NP', '000100000013X', 0, '                    90001', 'Milanesa napolitana con papas fritas', 'UN', 1, 4500, 3719.01, 4500);
INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, Total)
    VALUES ('  NP', '000100000013X', 0, '                    90003', 'Cerveza tirada 500 cc', 'UN', 1, 1800, 1487.60, 1800);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo) VALUES ('NPS_IMPRESION_COCINA', 'Cocina|', '7|', 'VENTAS');
-- The note's form NP.rpt carries the print rows' article code, which the
-- category copies select on.
INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('NP-X', 'NP');

-- The kitchen order (PECO, which reads its own row) goes to the station's
-- kitchen printer; its form COMANDA_COCINA.rpt (80-mm roll) prints it on
-- screen, paper or file.
INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, DestinoDefault) VALUES ('PECO', 'X', NULL, '', '1', '30', 'Comandera : COCINA');
INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('COMANDA_COCINA', 'COMANDA_COCINA');

-- Voucher mail: the templates of invoices and receipts (shown before
-- sending), the contacts of C001 that take vouchers, and a sending account
-- on a local server. "email_puerto" is the port the local test server
-- prints when it starts.
INSERT INTO V_MA_EMAIL (Evento, codigoactivador, baja, De, Para, Asunto, mensaje, SinConfirmacion) VALUES ('FACTURAS', 'FC', 0, 'ventas@distribuidoradelplata.example', NULL, 'Factura', 'Le enviamos adjunta su factura.', NULL);
INSERT INTO V_MA_EMAIL (Evento, codigoactivador, baja, De, Para, Asunto, mensaje, SinConfirmacion) VALUES ('RECIBOS', 'CB', 0, 'cobranzas@distribuidoradelplata.example', NULL, 'Recibo', 'Le enviamos adjunto su recibo.', NULL);
INSERT INTO MA_CONTACTOS (cuentarel, email, mailPGCB) VALUES ('C001', 'compras@cliente-uno.example', 1);
INSERT INTO MA_CONTACTOS (cuentarel, email, mailPGCB) VALUES ('C001', 'pagos@cliente-uno.example', 1);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('email_server', 'Gmail', NULL, 'DATOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('EMAIL_HOST_GMAIL', '127.0.0.1', NULL, 'DATOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('email_usuario', 'demo@example.com', NULL, 'DATOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('email_password', 'demo', NULL, 'DATOS', 0);
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('email_puerto', '2525', NULL, 'DATOS', 0);
-- The sender the send form proposes when a mail has none of its own (the
-- report's F7).
INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES ('email_de', 'demo@example.com', NULL, 'DATOS', 0);
