-- Tables and views of the suite's database that the program reads or writes,
-- in the embedded engine's form.
--
-- Conventions of this file:
--   * every text column is declared COLLATE SQLSERVER_CI: letter case and
--     trailing blanks are ignored, accents count (the embedded engine
--     registers that collation on every connection);
--   * codes are stored right-aligned, padded with blanks on the left to the
--     column's width ("   1" in a CHAR(4) code, article codes to 25);
--   * dates are DATETIME columns holding 'yyyy-MM-dd HH:mm:ss' text;
--   * amounts are DECIMAL(18,4), yes/no flags INTEGER 0/1;
--   * names keep the spelling the system uses (the engine ignores their case,
--     so "v_mv_faltantes" and "V_MV_FALTANTES" name the same table);
--   * one statement per group, each ended by ";". No triggers.
--
-- Tables that the accounting, voucher and mail sides use more fully carry
-- here only the columns the data layer and the lookups need; those sides add
-- their own columns.

-- ---------------------------------------------------------------------------
-- Settings, users, access log and error table
-- ---------------------------------------------------------------------------

-- Company-wide settings as key and value rows (also the settings table of the
-- statistics database). One row per key; CLAVE is stored trimmed, in capitals.
CREATE TABLE TA_CONFIGURACION (
    CLAVE           VARCHAR(100)  COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    VALOR           VARCHAR(2000) COLLATE SQLSERVER_CI,
    ValorAux        VARCHAR(2000) COLLATE SQLSERVER_CI,
    Grupo           VARCHAR(50)   COLLATE SQLSERVER_CI,
    PoliticaNegocio INTEGER DEFAULT 0
);

-- Users of the suite: the administrator flag checked when connecting, the
-- user's business unit and whether the user sees pro-forma vouchers.
CREATE TABLE TA_USUARIOS (
    Nombre        VARCHAR(50) COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Administrador INTEGER DEFAULT 0,
    UNegocio      CHAR(4)     COLLATE SQLSERVER_CI,
    verproforma   INTEGER DEFAULT 0,
    -- The user's own mail account for the send form.
    eMail_Server    VARCHAR(20)  COLLATE SQLSERVER_CI,
    email_usuario   VARCHAR(100) COLLATE SQLSERVER_CI,
    email_Password  VARCHAR(100) COLLATE SQLSERVER_CI,
    Email_Nombre    VARCHAR(100) COLLATE SQLSERVER_CI,
    email_ServerOtro VARCHAR(100) COLLATE SQLSERVER_CI,
    email_De        VARCHAR(100) COLLATE SQLSERVER_CI
);

-- Menu entries of the suite; Proceso names the program an entry starts.
CREATE TABLE TA_MENU (
    Clave   VARCHAR(20)  COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Proceso VARCHAR(255) COLLATE SQLSERVER_CI,
    Nombre  VARCHAR(100) COLLATE SQLSERVER_CI
);

-- Menu tasks granted to each user (TAREA is a TA_MENU.Clave).
CREATE TABLE TA_TAREAS (
    USUARIO VARCHAR(50) COLLATE SQLSERVER_CI NOT NULL,
    TAREA   VARCHAR(20) COLLATE SQLSERVER_CI NOT NULL,
    PRIMARY KEY (USUARIO, TAREA)
);

-- Access log: one row per program start (workstation, user, program, task).
CREATE TABLE Control_Acceso (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    Maquina       VARCHAR(50)  COLLATE SQLSERVER_CI,
    Usuario       VARCHAR(50)  COLLATE SQLSERVER_CI,
    Formulario    VARCHAR(50)  COLLATE SQLSERVER_CI,
    Tarea         VARCHAR(100) COLLATE SQLSERVER_CI,
    Ingreso       DATETIME,
    NombreUsuario VARCHAR(50)  COLLATE SQLSERVER_CI
);

-- Error table: one row per failed transactional script.
CREATE TABLE AUX_ERR (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    Proceso     VARCHAR(50)  COLLATE SQLSERVER_CI,
    Fecha       DATETIME,
    Error       INTEGER,
    Descripcion VARCHAR(250) COLLATE SQLSERVER_CI,
    sql         TEXT         COLLATE SQLSERVER_CI,
    PC          VARCHAR(50)  COLLATE SQLSERVER_CI,
    Usuario     VARCHAR(50)  COLLATE SQLSERVER_CI
);

-- ---------------------------------------------------------------------------
-- Reports
-- ---------------------------------------------------------------------------

-- Report file of each report key (NOMBRE is the key, or the workstation,
-- "|", the second identity and "|" in front of it); Archivo2..4 name the
-- files of copies 2 to 4. A bare name is a file of the program folder.
CREATE TABLE TA_REPORTES (
    NOMBRE   VARCHAR(200) COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Archivo  VARCHAR(255) COLLATE SQLSERVER_CI,
    Archivo2 VARCHAR(255) COLLATE SQLSERVER_CI,
    Archivo3 VARCHAR(255) COLLATE SQLSERVER_CI,
    Archivo4 VARCHAR(255) COLLATE SQLSERVER_CI
);

-- Voucher types; SISTEMA "Compras" marks a purchase voucher type.
CREATE TABLE V_TA_CPTE (
    Codigo      VARCHAR(4)  COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50) COLLATE SQLSERVER_CI,
    SISTEMA     VARCHAR(20) COLLATE SQLSERVER_CI
);

-- Tax conditions (VAT status) by code: the company's own prints on its vouchers.
CREATE TABLE TA_CONDIVA (
    Codigo      CHAR(4)      COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(50)  COLLATE SQLSERVER_CI
);

-- Electronic vouchers: a row marks a voucher as electronic, with its date.
CREATE TABLE V_MV_CPTE_ELECTRONICOS (
    TC            CHAR(4)  COLLATE SQLSERVER_CI NOT NULL,
    IDCOMPROBANTE CHAR(13) COLLATE SQLSERVER_CI NOT NULL,
    fecha_CPTE    DATETIME,
    PRIMARY KEY (TC, IDCOMPROBANTE)
);

-- ---------------------------------------------------------------------------
-- Business units, warehouses, cash desks
-- ---------------------------------------------------------------------------

-- Business units: company name and tax number printed for each, its point
-- of sale, whether it issues electronic vouchers and its forms folder.
CREATE TABLE V_TA_UNIDADNEGOCIO (
    Codigo       CHAR(4)      COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Descripcion  VARCHAR(50)  COLLATE SQLSERVER_CI,
    razon_social VARCHAR(100) COLLATE SQLSERVER_CI,
    Cuit         VARCHAR(13)  COLLATE SQLSERVER_CI,
    PDV          CHAR(4)      COLLATE SQLSERVER_CI,
    usaefc       INTEGER DEFAULT 0,
    ruta_reporte VARCHAR(255) COLLATE SQLSERVER_CI
);

-- Warehouses and the business unit each belongs to.
CREATE TABLE V_TA_DEPOSITO (
    IdDeposito    CHAR(4)     COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Descripcion   VARCHAR(50) COLLATE SQLSERVER_CI,
    UnidadNegocio CHAR(4)     COLLATE SQLSERVER_CI
);

-- Cash desks.
CREATE TABLE V_TA_CAJAS (
    IDCajas     CHAR(4)     COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50) COLLATE SQLSERVER_CI
);

-- ---------------------------------------------------------------------------
-- Articles and their reference tables
-- ---------------------------------------------------------------------------

-- Article categories (rubros).
CREATE TABLE V_TA_RUBROS (
    IDRUBRO     CHAR(4)     COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(50) COLLATE SQLSERVER_CI
);

-- Article types.
CREATE TABLE V_TA_TIPOARTICULO (
    IDTIPO      CHAR(4)     COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(50) COLLATE SQLSERVER_CI
);

-- Product families: hierarchical codes written left to right ("01",
-- "0101", "010101"); a family hangs under the longest code that begins it.
CREATE TABLE V_TA_FAMILIAS (
    IdFamilia   VARCHAR(12) COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50) COLLATE SQLSERVER_CI
);

-- Articles as the suite reads them: code, description, category, type,
-- family, supplier account, suspension flag, reorder point, stock in its
-- warehouse, the eight list prices and the image file.
CREATE TABLE V_MA_ARTICULOS (
    IdArticulo      CHAR(25)      COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Descripcion     VARCHAR(100)  COLLATE SQLSERVER_CI,
    IdRubro         CHAR(4)       COLLATE SQLSERVER_CI,
    IdTipo          CHAR(4)       COLLATE SQLSERVER_CI,
    IdFamilia       VARCHAR(12)   COLLATE SQLSERVER_CI,
    CuentaProveedor VARCHAR(15)   COLLATE SQLSERVER_CI,
    Suspendido      INTEGER DEFAULT 0,
    PuntoPedido     DECIMAL(18,4) DEFAULT 0,
    Stock           DECIMAL(18,4) DEFAULT 0,
    Deposito        CHAR(4)       COLLATE SQLSERVER_CI,
    Precio1         DECIMAL(18,4),
    Precio2         DECIMAL(18,4),
    Precio3         DECIMAL(18,4),
    Precio4         DECIMAL(18,4),
    Precio5         DECIMAL(18,4),
    Precio6         DECIMAL(18,4),
    Precio7         DECIMAL(18,4),
    Precio8         DECIMAL(18,4),
    RutaImagen      VARCHAR(255)  COLLATE SQLSERVER_CI
);

-- The article lookup lists the articles by description, a page at a time,
-- leaving out the suspended ones: the index holds every column it reads.
CREATE INDEX IX_V_MA_ARTICULOS_Descripcion ON V_MA_ARTICULOS (Descripcion, Suspendido, IdArticulo);

-- The articles as the lookups list them (the lookup class reads this name
-- in place of V_MA_ARTICULOS).
CREATE VIEW VT_MA_ARTICULOS AS SELECT * FROM V_MA_ARTICULOS;

-- The articles with their stock by warehouse (Deposito, Stock, PuntoPedido).
CREATE VIEW STK_MA_ARTICULOS AS SELECT * FROM V_MA_ARTICULOS;

-- Prices of each article in each price list.
CREATE TABLE V_MA_Precios (
    IdArticulo CHAR(25) COLLATE SQLSERVER_CI NOT NULL,
    idlista    INTEGER NOT NULL,
    Precio1    DECIMAL(18,4),
    Precio2    DECIMAL(18,4),
    Precio3    DECIMAL(18,4),
    Precio4    DECIMAL(18,4),
    Precio5    DECIMAL(18,4),
    Precio6    DECIMAL(18,4),
    Precio7    DECIMAL(18,4),
    Precio8    DECIMAL(18,4),
    PRIMARY KEY (IdArticulo, idlista)
);

-- Stock shortages registered by hand (F12 in an article lookup): the rows of
-- the shortage report. A table, since the program inserts into it; the
-- report reads it as v_mv_faltantes, joined to V_MA_ARTICULOS by IdArticulo
-- for the category, supplier and type of each article.
CREATE TABLE V_MV_FALTANTES (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    FechaHora   DATETIME,
    IdArticulo  CHAR(25)     COLLATE SQLSERVER_CI,
    Descripcion VARCHAR(100) COLLATE SQLSERVER_CI,
    Usuario     VARCHAR(50)  COLLATE SQLSERVER_CI
);

-- Maintenance jobs.
CREATE TABLE V_MA_MANTENIMIENTOS (
    CODIGO      VARCHAR(10)  COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(100) COLLATE SQLSERVER_CI
);

-- Work positions.
CREATE TABLE MA_POSICIONES (
    IDPOSICION  VARCHAR(15) COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(50) COLLATE SQLSERVER_CI
);

-- ---------------------------------------------------------------------------
-- Clients, suppliers, contacts, staff
-- ---------------------------------------------------------------------------

-- Clients (accounts); Dada_De_Baja 1 hides a removed client from lookups.
CREATE TABLE VT_CLIENTES (
    CODIGO           VARCHAR(15)  COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    RAZON_SOCIAL     VARCHAR(100) COLLATE SQLSERVER_CI,
    CONTACTO         VARCHAR(100) COLLATE SQLSERVER_CI,
    NUMERO_DOCUMENTO VARCHAR(13)  COLLATE SQLSERVER_CI,
    Dada_De_Baja     INTEGER DEFAULT 0,
    fax              VARCHAR(50)  COLLATE SQLSERVER_CI
);

-- Suppliers (accounts); V_MA_ARTICULOS.CuentaProveedor names one.
CREATE TABLE VT_PROVEEDORES (
    CODIGO       VARCHAR(15)  COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    RAZON_SOCIAL VARCHAR(100) COLLATE SQLSERVER_CI,
    Dada_De_Baja INTEGER DEFAULT 0
);

-- Contacts, each related to an account (cuentarel).
CREATE TABLE MA_CONTACTOS (
    idContacto        INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre_y_Apellido VARCHAR(100) COLLATE SQLSERVER_CI,
    Domicilio         VARCHAR(100) COLLATE SQLSERVER_CI,
    Localidad         VARCHAR(50)  COLLATE SQLSERVER_CI,
    Telefono          VARCHAR(50)  COLLATE SQLSERVER_CI,
    cuentarel         VARCHAR(15)  COLLATE SQLSERVER_CI
);

-- Further data of a customer account: its mail address for statements.
CREATE TABLE MA_CUENTASADIC (
    CODIGO VARCHAR(15)  COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Mail   VARCHAR(100) COLLATE SQLSERVER_CI
);

-- Mail recipients of a client's branch: the key is Cliente (4), Codigo (16)
-- and Sucursal (6) joined, each padded to its width.
CREATE TABLE ma_destinatarios (
    Cliente   CHAR(4)      COLLATE SQLSERVER_CI NOT NULL,
    Codigo    CHAR(16)     COLLATE SQLSERVER_CI NOT NULL,
    Sucursal  CHAR(6)      COLLATE SQLSERVER_CI NOT NULL,
    Nombre    VARCHAR(100) COLLATE SQLSERVER_CI,
    Domicilio VARCHAR(100) COLLATE SQLSERVER_CI,
    PRIMARY KEY (Cliente, Codigo, Sucursal)
);

-- Salespeople.
CREATE TABLE V_TA_VENDEDORES (
    IDVENDEDOR CHAR(4)     COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    NOMBRE     VARCHAR(50) COLLATE SQLSERVER_CI
);

-- Technicians.
CREATE TABLE V_TA_TECNICOS (
    IDTECNICO CHAR(4)     COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    NOMBRE    VARCHAR(50) COLLATE SQLSERVER_CI
);

-- Work tasks (not the menu tasks of TA_TAREAS).
CREATE TABLE V_TA_Tareas (
    IdTarea     CHAR(4)     COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50) COLLATE SQLSERVER_CI
);

-- E-mail events.
CREATE TABLE V_MA_EMAIL (
    Evento           VARCHAR(50)   COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    codigoactivador  VARCHAR(255)  COLLATE SQLSERVER_CI,
    baja             INTEGER DEFAULT 0,
    De               VARCHAR(255)  COLLATE SQLSERVER_CI,
    Para             VARCHAR(1000) COLLATE SQLSERVER_CI,
    Asunto           VARCHAR(255)  COLLATE SQLSERVER_CI,
    mensaje          TEXT          COLLATE SQLSERVER_CI,
    SinConfirmacion  INTEGER
);

-- Sent and received mail. The suite's database has a view here; the
-- embedded engine keeps a table so that the send log can append to it.
CREATE TABLE V_MA_EMAILMOV (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    De              VARCHAR(255)  COLLATE SQLSERVER_CI,
    Para            VARCHAR(1000) COLLATE SQLSERVER_CI,
    Asunto          VARCHAR(255)  COLLATE SQLSERVER_CI,
    mensaje         TEXT          COLLATE SQLSERVER_CI,
    adjunto         VARCHAR(2000) COLLATE SQLSERVER_CI,
    CodigoActivador VARCHAR(50)   COLLATE SQLSERVER_CI,
    FechaHora       DATETIME,
    Usuario         VARCHAR(50)   COLLATE SQLSERVER_CI,
    TC              VARCHAR(10)   COLLATE SQLSERVER_CI,
    IdComprobante   VARCHAR(50)   COLLATE SQLSERVER_CI,
    Status          VARCHAR(255)  COLLATE SQLSERVER_CI,
    Cuenta          VARCHAR(50)   COLLATE SQLSERVER_CI,
    CuentaEmail     VARCHAR(100)  COLLATE SQLSERVER_CI,
    Tipo            VARCHAR(1)    COLLATE SQLSERVER_CI,
    uidl            VARCHAR(255)  COLLATE SQLSERVER_CI,
    contestadopor   VARCHAR(50)   COLLATE SQLSERVER_CI
);

-- Mail addresses of the address lookup of the send form.
CREATE TABLE VT_E_MAIL (
    Codigo      VARCHAR(20)  COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    RazonSocial VARCHAR(100) COLLATE SQLSERVER_CI,
    email       VARCHAR(255) COLLATE SQLSERVER_CI
);

-- Account classifications with the colour of their rows in HTML mails
-- (red in the lowest byte).
CREATE TABLE ta_clasificaciones (
    Codigo      VARCHAR(10) COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50) COLLATE SQLSERVER_CI,
    Color       INTEGER
);

-- ---------------------------------------------------------------------------
-- Streets and localities
-- ---------------------------------------------------------------------------

CREATE TABLE VT_MAPINFO_CALLES (
    STREET VARCHAR(100) COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY
);

CREATE TABLE MAPINFO_LOCALIDADES (
    LOCALIDAD  VARCHAR(100) COLLATE SQLSERVER_CI NOT NULL,
    PARTIDO    VARCHAR(100) COLLATE SQLSERVER_CI NOT NULL,
    Cod_postal VARCHAR(10)  COLLATE SQLSERVER_CI,
    PRIMARY KEY (LOCALIDAD, PARTIDO)
);

-- ---------------------------------------------------------------------------
-- Cattle lots (tropa) and their stock
-- ---------------------------------------------------------------------------

CREATE TABLE v_mv_tropa (
    IdTropa      VARCHAR(20) COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    FechaDte     DATETIME,
    Dte          VARCHAR(20) COLLATE SQLSERVER_CI,
    Patente      VARCHAR(10) COLLATE SQLSERVER_CI,
    Chofer       VARCHAR(50) COLLATE SQLSERVER_CI,
    NroGuia      VARCHAR(20) COLLATE SQLSERVER_CI,
    CuitVendedor VARCHAR(13) COLLATE SQLSERVER_CI
);

CREATE TABLE V_MV_TROPA_STOCK (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    idTropa    VARCHAR(20) COLLATE SQLSERVER_CI,
    categoria  VARCHAR(20) COLLATE SQLSERVER_CI,
    secuencia  INTEGER,
    lado       VARCHAR(10) COLLATE SQLSERVER_CI,
    kg         DECIMAL(18,4),
    comprador  VARCHAR(50) COLLATE SQLSERVER_CI,
    fecha      DATETIME,
    idPlanilla INTEGER
);

-- ---------------------------------------------------------------------------
-- Accounting
-- ---------------------------------------------------------------------------

-- Chart of accounts: main code and optional code of each account.
-- MedioDePago is the account's payment medium: EF cash, TJ card, CH cheque,
-- DB debit, RI/RG/RB/RO VAT, income-tax, gross-income-tax and other
-- withholdings; TipoVista "BC" marks bank accounts.
CREATE TABLE MA_CUENTAS (
    Codigo         VARCHAR(15)  COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    CodigoOpcional VARCHAR(15)  COLLATE SQLSERVER_CI,
    Descripcion    VARCHAR(100) COLLATE SQLSERVER_CI,
    MedioDePago    VARCHAR(2)   COLLATE SQLSERVER_CI,
    TipoVista      VARCHAR(2)   COLLATE SQLSERVER_CI
);

-- Default withholding and discount accounts of receipts (CB_), payments
-- (PG_) and the fallbacks of both (CFI_); only the first row is read.
CREATE TABLE TA_CUENTASIVA (
    CB_RETIVA    VARCHAR(15) COLLATE SQLSERVER_CI,
    CB_RETIB     VARCHAR(15) COLLATE SQLSERVER_CI,
    CB_RETGAN    VARCHAR(15) COLLATE SQLSERVER_CI,
    CB_DESCUENTO VARCHAR(15) COLLATE SQLSERVER_CI,
    PG_RETIVA    VARCHAR(15) COLLATE SQLSERVER_CI,
    PG_RETIB     VARCHAR(15) COLLATE SQLSERVER_CI,
    PG_RETGAN    VARCHAR(15) COLLATE SQLSERVER_CI,
    PG_DESCUENTO VARCHAR(15) COLLATE SQLSERVER_CI,
    CFI_RETPERC  VARCHAR(15) COLLATE SQLSERVER_CI,
    CFI_RETIBTOS VARCHAR(15) COLLATE SQLSERVER_CI,
    CFI_RETIGAN  VARCHAR(15) COLLATE SQLSERVER_CI
);

-- Cost centres.
CREATE TABLE TA_CCOSTO (
    CODIGO      VARCHAR(15) COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(50) COLLATE SQLSERVER_CI
);

-- Accounting entry lines of the voucher that produced them (one voucher may
-- have several lines on one account: two cheques, say). FECHA, IMPORTE and
-- CABIMPORTE (the entry's header amount) and FECHASUBDIARIO are read when
-- the voucher's own row is missing; the cheque (ChPropio,
-- NROCOMPROBANTEBANCARIO, tj_observaciones, IdBanco, Vencimiento) and card
-- (TJ_) columns describe a payment line; PERIODO, MES_OPERATIVO and
-- [NUMERO ASIENTO] number the entry.
CREATE TABLE MV_ASIENTOS (
    ID                     INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                     CHAR(4)      COLLATE SQLSERVER_CI NOT NULL,
    SUCURSAL               CHAR(4)      COLLATE SQLSERVER_CI NOT NULL,
    NUMERO                 CHAR(8)      COLLATE SQLSERVER_CI NOT NULL,
    LETRA                  CHAR(1)      COLLATE SQLSERVER_CI NOT NULL,
    CUENTA                 VARCHAR(15)  COLLATE SQLSERVER_CI NOT NULL,
    Detalle                VARCHAR(100) COLLATE SQLSERVER_CI,
    IMPORTE                DECIMAL(18,4),
    CABIMPORTE             DECIMAL(18,4),
    FECHA                  DATETIME,
    FECHASUBDIARIO         DATETIME,
    ChPropio               INTEGER,
    NROCOMPROBANTEBANCARIO VARCHAR(30)  COLLATE SQLSERVER_CI,
    tj_observaciones       VARCHAR(100) COLLATE SQLSERVER_CI,
    IdBanco                VARCHAR(4)   COLLATE SQLSERVER_CI,
    Vencimiento            DATETIME,
    TJ_NroCupon            VARCHAR(30)  COLLATE SQLSERVER_CI,
    TJ_NroSocio            VARCHAR(30)  COLLATE SQLSERVER_CI,
    TJ_cuotas              INTEGER,
    PERIODO                VARCHAR(4)   COLLATE SQLSERVER_CI,
    MES_OPERATIVO          INTEGER,
    [NUMERO ASIENTO]       INTEGER
);
CREATE INDEX IX_MV_ASIENTOS_Comprobante ON MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA);

-- Applications of one voucher (TC, IDCOMPROBANTE) to another (the origin),
-- shown under the printing of TC_PRINT/IDCOMPROBANTE_PRINT.
CREATE TABLE MV_APLICACION (
    ID                   INTEGER PRIMARY KEY AUTOINCREMENT,
    TC_PRINT             CHAR(4)     COLLATE SQLSERVER_CI,
    IDCOMPROBANTE_PRINT  CHAR(13)    COLLATE SQLSERVER_CI,
    TC                   CHAR(4)     COLLATE SQLSERVER_CI,
    IDCOMPROBANTE        CHAR(13)    COLLATE SQLSERVER_CI,
    TCO_ORIGEN           CHAR(4)     COLLATE SQLSERVER_CI,
    IDCOMPROBANTE_ORIGEN CHAR(13)    COLLATE SQLSERVER_CI,
    SUCURSAL_ORIGEN      CHAR(4)     COLLATE SQLSERVER_CI,
    NUMERO_ORIGEN        CHAR(8)     COLLATE SQLSERVER_CI,
    LETRA_ORIGEN         CHAR(1)     COLLATE SQLSERVER_CI,
    CUENTA               VARCHAR(15) COLLATE SQLSERVER_CI,
    IMPORTE              DECIMAL(18,4)
);
CREATE INDEX IX_MV_APLICACION_Print ON MV_APLICACION (TC_PRINT, IDCOMPROBANTE_PRINT);

-- Daily balances by account.
CREATE TABLE AC_CUENTASDIARIO (
    Cuenta VARCHAR(15) COLLATE SQLSERVER_CI NOT NULL,
    Fecha  DATETIME NOT NULL,
    PRIMARY KEY (Cuenta, Fecha)
);

-- Daily balances by account and cost centre.
CREATE TABLE AC_CUENTASDIARIO_CCOSTO (
    Cuenta VARCHAR(15) COLLATE SQLSERVER_CI NOT NULL,
    CCosto VARCHAR(15) COLLATE SQLSERVER_CI NOT NULL,
    Fecha  DATETIME NOT NULL,
    PRIMARY KEY (Cuenta, CCosto, Fecha)
);

-- ---------------------------------------------------------------------------
-- Secured views: what users who are not administrators read in place of the
-- confidential tables. Here they show every row of their table.
-- ---------------------------------------------------------------------------

CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS;
CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_DEPOSITO;
CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS;
CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS;
CREATE VIEW SS_V_TA_CAJAS AS SELECT * FROM V_TA_CAJAS;
CREATE VIEW SS_AC_CUENTASDIARIO AS SELECT * FROM AC_CUENTASDIARIO;
CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS SELECT * FROM AC_CUENTASDIARIO_CCOSTO;

-- Vouchers: one row per voucher; the report-file choice reads the business
-- unit of delivery notes here.
CREATE TABLE V_MV_CPTE (
    TC            CHAR(4)  COLLATE SQLSERVER_CI NOT NULL,
    IDCOMPROBANTE CHAR(13) COLLATE SQLSERVER_CI NOT NULL,
    UNEGOCIO      CHAR(4)  COLLATE SQLSERVER_CI,
    PRIMARY KEY (TC, IDCOMPROBANTE)
);

-- ---------------------------------------------------------------------------
-- Sales vouchers as the voucher print-table builder reads them, and the
-- per-user print work tables it fills
-- ---------------------------------------------------------------------------

-- The voucher header's further columns: its row number, complement, date,
-- currency and total, the tax-agency code of its type, the buyer's document
-- and VAT condition, and the voucher it was made from.
ALTER TABLE V_MV_CPTE ADD COLUMN ID INTEGER;
ALTER TABLE V_MV_CPTE ADD COLUMN IDCOMPLEMENTO INTEGER DEFAULT 0;
ALTER TABLE V_MV_CPTE ADD COLUMN Fecha DATETIME;
ALTER TABLE V_MV_CPTE ADD COLUMN Moneda CHAR(4) COLLATE SQLSERVER_CI;
ALTER TABLE V_MV_CPTE ADD COLUMN Importe DECIMAL(18,4);
ALTER TABLE V_MV_CPTE ADD COLUMN CodCpteAfip INTEGER;
ALTER TABLE V_MV_CPTE ADD COLUMN documentotipo VARCHAR(20) COLLATE SQLSERVER_CI;
ALTER TABLE V_MV_CPTE ADD COLUMN documentonumero VARCHAR(20) COLLATE SQLSERVER_CI;
ALTER TABLE V_MV_CPTE ADD COLUMN CondicionIva CHAR(4) COLLATE SQLSERVER_CI;
ALTER TABLE V_MV_CPTE ADD COLUMN ComprobanteOrigen CHAR(13) COLLATE SQLSERVER_CI;
ALTER TABLE V_MV_CPTE ADD COLUMN TcOrigen CHAR(4) COLLATE SQLSERVER_CI;

-- The customer or supplier account of a voucher and the withholdings and
-- discount of a receipt's header.
ALTER TABLE V_MV_CPTE ADD COLUMN CUENTA VARCHAR(15) COLLATE SQLSERVER_CI;
ALTER TABLE V_MV_CPTE ADD COLUMN RetGan_Importe DECIMAL(18,4);
ALTER TABLE V_MV_CPTE ADD COLUMN RetIVA_importe DECIMAL(18,4);
ALTER TABLE V_MV_CPTE ADD COLUMN RETIBR_Importe DECIMAL(18,4);
ALTER TABLE V_MV_CPTE ADD COLUMN ImpDescuento1 DECIMAL(18,4);
ALTER TABLE V_MV_CPTE ADD COLUMN retsuss_importe DECIMAL(18,4);

-- Purchase vouchers, as the receipt print reads an applied one.
CREATE TABLE C_MV_CPTE (
    TC            CHAR(4)     COLLATE SQLSERVER_CI NOT NULL,
    IDCOMPROBANTE CHAR(13)    COLLATE SQLSERVER_CI NOT NULL,
    CUENTA        VARCHAR(15) COLLATE SQLSERVER_CI NOT NULL,
    FECHA         DATETIME,
    IMPORTE       DECIMAL(18,4),
    PRIMARY KEY (TC, IDCOMPROBANTE, CUENTA)
);

-- The lines of purchase vouchers, the serial numbers and lots each line
-- brought in (IdArticulo ties them to the line), and the observations of
-- purchase vouchers.
CREATE TABLE C_MV_CPTEINSUMOS (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            CHAR(4)      COLLATE SQLSERVER_CI NOT NULL,
    IDCOMPROBANTE CHAR(13)     COLLATE SQLSERVER_CI NOT NULL,
    IdArticulo    CHAR(25)     COLLATE SQLSERVER_CI,
    Descripcion   VARCHAR(255) COLLATE SQLSERVER_CI,
    IdUnidad      CHAR(4)      COLLATE SQLSERVER_CI,
    Cantidad      DECIMAL(18,4),
    Importe       DECIMAL(18,4),
    AlicIVA       DECIMAL(18,4),
    Total         DECIMAL(18,4)
);
CREATE TABLE C_MV_CPTESERIES (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            CHAR(4)     COLLATE SQLSERVER_CI NOT NULL,
    IDCOMPROBANTE CHAR(13)    COLLATE SQLSERVER_CI NOT NULL,
    IdArticulo    CHAR(25)    COLLATE SQLSERVER_CI,
    Nro_Serie     VARCHAR(50) COLLATE SQLSERVER_CI,
    Nro_Lote      VARCHAR(50) COLLATE SQLSERVER_CI,
    Vencimiento   DATETIME,
    Cantidad      DECIMAL(18,4)
);
CREATE TABLE C_MV_CPTE_Observ (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            CHAR(4)       COLLATE SQLSERVER_CI NOT NULL,
    IDCOMPROBANTE CHAR(13)      COLLATE SQLSERVER_CI NOT NULL,
    Observacion   VARCHAR(4000) COLLATE SQLSERVER_CI
);

-- Open balance of each applied voucher and account (a view on the server).
CREATE TABLE VE_SALDOAPLICACION (
    TCO_ORIGEN      CHAR(4)     COLLATE SQLSERVER_CI NOT NULL,
    SUCURSAL_ORIGEN CHAR(4)     COLLATE SQLSERVER_CI NOT NULL,
    NUMERO_ORIGEN   CHAR(8)     COLLATE SQLSERVER_CI NOT NULL,
    LETRA_ORIGEN    CHAR(1)     COLLATE SQLSERVER_CI NOT NULL,
    CUENTA          VARCHAR(15) COLLATE SQLSERVER_CI NOT NULL,
    SALDO           DECIMAL(18,4),
    PRIMARY KEY (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, CUENTA)
);

-- Banks.
CREATE TABLE V_TA_BANCOS (
    IDBANCO     VARCHAR(4)  COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(60) COLLATE SQLSERVER_CI
);

-- The authorization code of an electronic voucher and the day it expires.
ALTER TABLE V_MV_CPTE_ELECTRONICOS ADD COLUMN CAE VARCHAR(20) COLLATE SQLSERVER_CI;
ALTER TABLE V_MV_CPTE_ELECTRONICOS ADD COLUMN VencimientoCAE DATETIME;

-- The supplier's own code of an article, printed on the article rows.
ALTER TABLE V_MA_ARTICULOS ADD COLUMN CodigoArtProveedor VARCHAR(50) COLLATE SQLSERVER_CI;

-- Observations of a voucher: 'EN' header, 'PP' footer, 'OC' other concepts
-- (these with their amounts, due date and trip).
CREATE TABLE V_MV_CPTE_Observ (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            CHAR(4)       COLLATE SQLSERVER_CI,
    IDCOMPROBANTE CHAR(13)      COLLATE SQLSERVER_CI,
    IDCOMPLEMENTO INTEGER DEFAULT 0,
    Tipo_Obs      CHAR(2)       COLLATE SQLSERVER_CI,
    Observacion   VARCHAR(4000) COLLATE SQLSERVER_CI,
    Importe       DECIMAL(18,4),
    Importe_S_IVA DECIMAL(18,4),
    fechavj       DATETIME,
    NroViaje      VARCHAR(20)   COLLATE SQLSERVER_CI
);

-- Currencies by code (code padded to four) and their exchange rates by date.
CREATE TABLE ta_monedas (
    Codigo      CHAR(4)     COLLATE SQLSERVER_CI NOT NULL PRIMARY KEY,
    Descripcion VARCHAR(50) COLLATE SQLSERVER_CI
);
CREATE TABLE TA_COTIZACION (
    ID         INTEGER PRIMARY KEY AUTOINCREMENT,
    FECHA_HORA DATETIME,
    MONEDA2    DECIMAL(18,6),
    MONEDA3    DECIMAL(18,6)
);

-- Article lines of vouchers.
CREATE TABLE V_MV_CPTEINSUMOS (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    TC              CHAR(4)       COLLATE SQLSERVER_CI,
    IDCOMPROBANTE   CHAR(13)      COLLATE SQLSERVER_CI,
    IDCOMPLEMENTO   INTEGER DEFAULT 0,
    IdArticulo      CHAR(25)      COLLATE SQLSERVER_CI,
    Descripcion     VARCHAR(255)  COLLATE SQLSERVER_CI,
    IdUnidad        CHAR(4)       COLLATE SQLSERVER_CI,
    Cantidad        DECIMAL(18,4),
    Importe         DECIMAL(18,4),
    Importe_S_IVA   DECIMAL(18,4),
    Total           DECIMAL(18,4),
    AlicIVA         DECIMAL(18,4),
    Nro_Lote        VARCHAR(255)  COLLATE SQLSERVER_CI,
    Nro_Serie       VARCHAR(255)  COLLATE SQLSERVER_CI,
    PorcDto         DECIMAL(18,4),
    Impuestos       DECIMAL(18,4),
    ControladoPor   VARCHAR(20)   COLLATE SQLSERVER_CI,
    CantidadUd      DECIMAL(18,4),
    IdUnidadBase    CHAR(4)       COLLATE SQLSERVER_CI,
    Equiv_UDBase    DECIMAL(18,4),
    CANTIDAD_ORIGEN DECIMAL(18,4),
    Ud_Pr           VARCHAR(20)   COLLATE SQLSERVER_CI,
    Importe_Ud      DECIMAL(18,4)
);

-- Order lines still pending delivery.
CREATE TABLE VT_V_MV_Insumos_NPPendiente (
    TC            CHAR(4)  COLLATE SQLSERVER_CI,
    IDCOMPROBANTE CHAR(13) COLLATE SQLSERVER_CI,
    IDARTICULO    CHAR(25) COLLATE SQLSERVER_CI
);

-- Task lines of vouchers (Horas in minutes) and the work diary of tasks.
CREATE TABLE V_MV_CPTETAREAS (
    ID                   INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                   CHAR(4)       COLLATE SQLSERVER_CI,
    IDCOMPROBANTE        CHAR(13)      COLLATE SQLSERVER_CI,
    IDCOMPLEMENTO        INTEGER DEFAULT 0,
    IDTAREA              VARCHAR(20)   COLLATE SQLSERVER_CI,
    Descripcion          VARCHAR(255)  COLLATE SQLSERVER_CI,
    descripcionadicional VARCHAR(4000) COLLATE SQLSERVER_CI,
    Horas                DECIMAL(18,4),
    ValorHora            DECIMAL(18,4),
    Total                DECIMAL(18,4),
    valorHora_S_Iva      DECIMAL(18,4)
);
CREATE TABLE V_MV_DIARIOS (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            CHAR(4)       COLLATE SQLSERVER_CI,
    IDCOMPROBANTE CHAR(13)      COLLATE SQLSERVER_CI,
    IDCOMPLEMENTO INTEGER DEFAULT 0,
    IDTAREA       VARCHAR(20)   COLLATE SQLSERVER_CI,
    Descripcion   VARCHAR(255)  COLLATE SQLSERVER_CI,
    Observaciones VARCHAR(4000) COLLATE SQLSERVER_CI,
    Minutos       DECIMAL(18,4)
);

-- Customs-dispatch data of lots.
CREATE TABLE stk_despachos (
    NroLote       VARCHAR(255) COLLATE SQLSERVER_CI,
    ControladoPor VARCHAR(50)  COLLATE SQLSERVER_CI,
    Descripcion   VARCHAR(255) COLLATE SQLSERVER_CI
);

-- The per-user print work table. The first 19 columns after ID are in the
-- order the receipt builder's copy (an INSERT ... SELECT without a column
-- list) relies on.
CREATE TABLE Aux_MV_Cpte (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    TC              CHAR(4)  COLLATE SQLSERVER_CI,
    USUARIO         VARCHAR(255) COLLATE SQLSERVER_CI,
    Tipo            VARCHAR(10)  COLLATE SQLSERVER_CI,
    Seccion         TEXT COLLATE SQLSERVER_CI,
    IDCOMPROBANTE   CHAR(13) COLLATE SQLSERVER_CI,
    IDCOMPLEMENTO   INTEGER,
    COLUMNA1        TEXT COLLATE SQLSERVER_CI,
    COLUMNA2        TEXT COLLATE SQLSERVER_CI,
    COLUMNA3        TEXT COLLATE SQLSERVER_CI,
    COLUMNA4        TEXT COLLATE SQLSERVER_CI,
    COLUMNA5        TEXT COLLATE SQLSERVER_CI,
    COLUMNA6        TEXT COLLATE SQLSERVER_CI,
    COLUMNA7        TEXT COLLATE SQLSERVER_CI,
    COLUMNA8        TEXT COLLATE SQLSERVER_CI,
    Encabezado      TEXT COLLATE SQLSERVER_CI,
    PieDePagina     TEXT COLLATE SQLSERVER_CI,
    COLUMNA9        TEXT COLLATE SQLSERVER_CI,
    COLUMNA10       TEXT COLLATE SQLSERVER_CI,
    COLUMNA11       TEXT COLLATE SQLSERVER_CI,
    COLUMNA12       TEXT COLLATE SQLSERVER_CI,
    COLUMNA13       TEXT COLLATE SQLSERVER_CI,
    COLUMNA14       TEXT COLLATE SQLSERVER_CI,
    COLUMNA15       TEXT COLLATE SQLSERVER_CI,
    COLUMNA16       TEXT COLLATE SQLSERVER_CI,
    COLUMNA17       TEXT COLLATE SQLSERVER_CI,
    IMPORTEENLETRAS TEXT COLLATE SQLSERVER_CI,
    CANTIDAD_ORIGEN DECIMAL(18,4),
    IDARTICULO      CHAR(25) COLLATE SQLSERVER_CI
);
CREATE INDEX IX_Aux_MV_Cpte_Usuario ON Aux_MV_Cpte (USUARIO, TC, IDCOMPROBANTE);

-- One row per voucher: the QR image and the images printed with it.
CREATE TABLE Aux_MV_CpteQR (
    Usuario       VARCHAR(50) COLLATE SQLSERVER_CI,
    TC            CHAR(4)     COLLATE SQLSERVER_CI,
    IdComprobante CHAR(13)    COLLATE SQLSERVER_CI,
    muestra_logo  VARCHAR(2)  COLLATE SQLSERVER_CI DEFAULT 'NO',
    QR_AFIP       BLOB,
    IMG_AFIP      BLOB,
    LOGO_EMPRESA  BLOB
);

-- ---------------------------------------------------------------------------
-- Voucher printing: printer set-up per voucher type, how a voucher was paid
-- and whom it is mailed to
-- ---------------------------------------------------------------------------

-- Printing set-up of a voucher type (TC, padded) and letter: for one
-- workstation key (USUARIO, "name|identity"), or the general row (USUARIO
-- NULL). impresora is "printer name|second value"; the counts are kept as
-- the configuration program writes them and read as numbers; DestinoDefault
-- is a destination word ("Pantalla", "Impresora", "E-M@ail", "Ninguno") or
-- a special route ("Selectivo", "Comandera : <station>", ...).
CREATE TABLE TA_CONFIG_IMP_CPTE (
    TC             CHAR(4)      COLLATE SQLSERVER_CI NOT NULL,
    LETRA          CHAR(1)      COLLATE SQLSERVER_CI,
    USUARIO        VARCHAR(255) COLLATE SQLSERVER_CI,
    impresora      VARCHAR(255) COLLATE SQLSERVER_CI,
    CantCopias     VARCHAR(10)  COLLATE SQLSERVER_CI,
    CantLineas     VARCHAR(10)  COLLATE SQLSERVER_CI,
    DestinoDefault VARCHAR(100) COLLATE SQLSERVER_CI
);
CREATE INDEX IX_TA_CONFIG_IMP_CPTE ON TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO);

-- The applying voucher of an application as point of sale, number and letter
-- (the collection that settled the voucher of SUCURSAL_ORIGEN, ...).
ALTER TABLE MV_APLICACION ADD COLUMN Sucursal CHAR(4) COLLATE SQLSERVER_CI;
ALTER TABLE MV_APLICACION ADD COLUMN Numero CHAR(8) COLLATE SQLSERVER_CI;
ALTER TABLE MV_APLICACION ADD COLUMN letra CHAR(1) COLLATE SQLSERVER_CI;

-- The side of an entry line: "D" debit, anything else credit. The payment
-- breakdown joins MV_ASIENTOS to MA_CUENTAS on CUENTA = Codigo with
-- unqualified names: no column name may stand in both tables.
ALTER TABLE MV_ASIENTOS ADD COLUMN [DEBE-HABER] CHAR(1) COLLATE SQLSERVER_CI;

-- A contact's mail address and the kinds of voucher mailed to it (1 yes;
-- 0 or NULL no): collections and payments, work orders (OT), purchase
-- orders (OC).
ALTER TABLE MA_CONTACTOS ADD COLUMN email VARCHAR(100) COLLATE SQLSERVER_CI;
ALTER TABLE MA_CONTACTOS ADD COLUMN mailPGCB INTEGER;
ALTER TABLE MA_CONTACTOS ADD COLUMN MAILOT INTEGER;
ALTER TABLE MA_CONTACTOS ADD COLUMN MAILOC INTEGER;

-- ---------------------------------------------------------------------------
-- Order tickets on kitchen and bar printers
-- ---------------------------------------------------------------------------

-- An order's table (transporte), its waiter and the customer's name.
ALTER TABLE V_MV_CPTE ADD COLUMN transporte VARCHAR(50) COLLATE SQLSERVER_CI;
ALTER TABLE V_MV_CPTE ADD COLUMN IdVendedor CHAR(4) COLLATE SQLSERVER_CI;
ALTER TABLE V_MV_CPTE ADD COLUMN Nombre VARCHAR(100) COLLATE SQLSERVER_CI;

-- What of an order line the kitchen has prepared and what the bar has
-- served (billed).
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN Cantidadpreparada DECIMAL(18,4);
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN CANTIDADAFACTURAR DECIMAL(18,4);
-- A voucher's lines are read by the voucher, in the order they were written
-- (the index keeps that order: no sort).
CREATE INDEX IX_V_MV_CPTEINSUMOS_Comprobante ON V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE);

-- Weighable articles (1) and the article's station: talledefault holds "C"
-- for the kitchen, "B" for the bar. The order items query joins these
-- articles to V_MV_CPTEINSUMOS with unqualified TC and IDCOMPROBANTE: no
-- such column may stand here.
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Pesable INTEGER;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN talledefault VARCHAR(10) COLLATE SQLSERVER_CI;
