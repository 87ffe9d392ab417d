// Lib_FrmCons3: the list picker of the lookups. It runs one query, shows
// its rows in ListView1 (a table view over ModeloConsulta) with one search
// box per column above it, and returns the chosen row's values. The lookup
// class fills its public members, loads it, runs it modally and reads the
// results; plain methods load, pick, accept and cancel it.
#pragma once

#include "forma_consulta.h"
#include "modelo_consulta.h"

#include "platform/ado/recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTableView;
class QWidget;

// Measures of the list form, in twips, for columns of the given widths on
// a screen of the given width.
struct MedidasConsulta {
    QList<double> izquierdas;   // left of each search box (its column's left)
    QList<double> anchosCajas;  // width of each search box
    double anchoLista = 0;      // ListView1
    double anchoContenedor = 0; // picFields
    double anchoBarra = 0;      // HScroll1
    long long maximoBarra = 0;  // HScroll1's maximum
    double anchoFormulario = 0;
};
MedidasConsulta CalculaMedidas(const QList<double>& anchosColumnas, double anchoPantalla);

// Stock level (1..4) of an article row from its PUNTOPEDIDO and Stock.
int NivelStock(double puntoPedido, double stock);
// A colour stored as the suite stores them (blue, green, red from the high
// byte down: &HBBGGRR).
QColor ColorBGR(long long valor);

class Lib_FrmCons3 : public FormaConsulta {
public:
    explicit Lib_FrmCons3(QWidget* parent = nullptr);
    ~Lib_FrmCons3() override;

    // ---- Public members, in the order of the form's interface --------------
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString MuestraStock;        // "SI" colours the article rows
    // sql (one blank is appended on every load) to UsaCantidades: FormaConsulta.
    QString ValoresDefault;
    bool CfgUsaConsultaLIKE = false;
    bool GrabarCfg = false;
    bool UsarUDBC = false;       // no second data-access object here: the main one serves

    // ---- Methods ----------------------------------------------------------------
    // Places the search boxes over the columns and sizes list, container,
    // scroll bar and form.
    void CalcularAncho();
    void Leer(long Cdesde = 1, int Cuantas = 0);
    void Encolumnar();
    // Number (from 1) of the first column whose header is Columna (trimmed,
    // any case); 0 when none is.
    int IndiceColumna(const QString& Columna) const;
    // Number (from 1, in the order shown) of the first row whose text in the
    // column (Clave < 1: the first column; else column Clave + 1) begins with
    // the trimmed QueValor, any case; 0 when none does.
    long Busqueda(long Clave, const QString& QueValor) const;

    // Load and unload.
    void Form_Load();
    void Form_Unload();

    // Buttons and keys.
    void CmdAceptar_Click() override;
    void CmdTodos_Click();
    void CmdNueva_Click() override;
    void CmdNuevo_Click();
    // Every key pressed anywhere on the form, before the control that has
    // the focus: F12 in an article lookup registers the selected article as
    // a stock shortage. True when the key is consumed (KeyCode becomes 0).
    bool Form_KeyDown(int& KeyCode, int Shift);
    // A key pressed in the list (the system's key codes); Texto is what the
    // key types. True when handled.
    bool ListView1_KeyDown(int KeyCode, int Shift, const QString& Texto = {});
    // The list sorted by the column (0 the first); the order flips on every click.
    void ListView1_ColumnClick(int columna);
    void HScroll1_Change(int valor);
    // Search boxes (Index: the box's position).
    void CmbSearch_GotFocus(int Index);
    void CmbSearch_LostFocus(int Index);
    void CmbSearch_Change(int Index);
    void CmbSearch_Click(int Index);
    // F5 filters the list by the box's text; arrows and pages go to the list.
    // True when handled.
    bool CmbSearch_KeyDown(int Index, int KeyCode, int Shift);

    // The list without a query, for the pick lists: one column captioned
    // Titulo (also the returned column), "&Nueva Busqueda" hidden, the rows
    // given (checkable when marcable), the form as wide as `caracteres`
    // characters of 120 twips, at most the screen.
    void CargaOpciones(const QString& Titulo, QVector<FilaConsulta> filas, bool marcable, int caracteres);

    // The row that "&Aceptar" takes (-1: none) and choosing one.
    int FilaSeleccionada() const;
    void SeleccionaFila(int fila);
    ModeloConsulta& Modelo() { return *modelo_; }
    QString NombreTablaActual() const { return NombreTabla; }

    // ---- Controls, named as the system names them ------------------------
    QPushButton* CmdNuevo;
    QLabel* Label1;
    QPushButton* CmdTodos;
    QWidget* picFields;
    QList<QComboBox*> CmbSearch;  // the control array; element 0 exists from the start
    QTableView* ListView1;
    QScrollBar* HScroll1;
    QLabel* lblFieldName;
    // Frame1, CmdAceptar, CmdCancelar, CmdNueva: FormaConsulta.

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Conecta();
    void AcomodaContenedor();
    void LeerAnchosColumnas();
    void GrabarAnchosColumnas();
    QComboBox* CajaBusqueda(int i);
    void AplicaAnchos();
    QString ValorDeColumna(int fila, const QString& columna) const;
    int IndiceDeCaja(QObject* objeto) const;
    void ConectaCaja(QComboBox* caja, int indice);
    void TeclaCantidad(int KeyCode, int Shift);
    void RegistraFaltante();

    ModeloConsulta* modelo_;
    QWidget* marco_;  // clips picFields, which the scroll bar moves
    QStringList titulos_;     // the headers Encolumnar built
    QList<int> anchosPx_;     // their widths in pixels

    bool EsArticulos = false;
    std::shared_ptr<ado::Recordset> RsConsulta;
    QString SqlActual;
    QString SqlOriginal;
    QString ClausulaFinal;
    QString NombreTabla;
    int IndiceBusqueda = 0;
    int OrdenLista = 0;  // 0 ascending, 1 descending: the last column sort
};

// The form's width in twips for a pick list of `caracteres` characters on a
// screen `anchoPantalla` twips wide.
double AnchoOpciones(int caracteres, double anchoPantalla);
