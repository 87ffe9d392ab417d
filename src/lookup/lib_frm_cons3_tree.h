// Lib_FrmCons3Tree: the tree picker of the lookups. It turns the rows of a
// query (code, description) into a tree: product families take their
// parent from the query itself, any other code hangs under the longest
// earlier code that begins it. A search box above the tree selects the first
// node whose code or description begins with the typed text, F5 narrows the
// query by description; accept returns the selected code (or every checked
// node), cancel returns nothing.
#pragma once

#include "forma_consulta.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class Lib_ClsCons3;

// For each code, the position of its parent among the codes before it: the
// one whose key ("A" + code) is the longest that begins the code's key,
// compared without regard to case; -1 is the root. A code whose key repeats
// an earlier one gets -2 and is no parent of later codes. Each code costs one
// hash look-up per character of its key.
QList<int> PadresAutomaticos(const QStringList& codigos);

// The query after one F5 search for `texto` in `columna`: the condition goes
// before the query's first "order by" (or at the end when it has none),
// joined by " and " when the query holds "where", else by " where ". The
// text reaches SQL as a text literal between "%" wildcards.
QString FiltroArbolConsulta(const QString& sql, const QString& columna, const QString& texto);

// Code part and description part of a node's text ("code - description").
void PartesTextoNodo(const QString& texto, QString& codigo, QString& descripcion);

class Lib_FrmCons3Tree : public FormaConsulta {
public:
    explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    // The public members are FormaConsulta's; the tree reads sql,
    // CampoDevuelto and CheckBoxes and returns ValorDevuelto or Valores.

    // ---- Methods ----------------------------------------------------------------
    void Form_Load();
    void Form_Unload();
    void ArmarTreeVFamilias();
    void CmdAceptar_Click() override;
    void CmdNueva_Click() override;
    void CmbSearch_Change();
    // A key in the search box (the system's key codes); true when handled.
    bool CmbSearch_KeyDown(int KeyCode, int Shift);
    void TreeV_NodeCheck(QTreeWidgetItem* nodo);

    // Nodes in the order they were added (the root first), the node of a
    // code (null when none) and the code of a node.
    const std::vector<QTreeWidgetItem*>& Nodos() const { return nodos_; }
    QTreeWidgetItem* Nodo(const QString& codigo) const;
    static QString CodigoNodo(const QTreeWidgetItem* nodo);

    // ---- Controls, named as the system names them ------------------------
    QWidget* picFields;
    QList<QComboBox*> CmbSearch;  // element 0 only
    QTreeWidget* TreeV;
    // Frame1, CmdAceptar, CmdCancelar, CmdNueva: FormaConsulta.

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Conecta();
    void ArmarTreeVAutomatico();
    void LimpiaArbol();
    QTreeWidgetItem* AgregaRaiz();
    // Adds a node under the node of `clavePadre`; throws when the parent is
    // missing or the key is taken.
    QTreeWidgetItem* AgregaNodo(const QString& clavePadre, const QString& clave, const QString& texto);
    // The rows of `sql` (columns 0, 1 and, when asked, 2 as text; Null as a null string).
    QList<QStringList> Filas(int columnas);

    std::vector<QTreeWidgetItem*> nodos_;
    QHash<QString, QTreeWidgetItem*> porClave_;  // lower-cased key -> node
    QString SqlBase;   // the query without its order clause (F5)
    QString SqlOrden;  // the order clause (F5)
};

// The lookup class's tree picker: a fresh form for `sql`, shown modally;
// ValorDevuelto and Valores go back to the class.
void MuestraArbolConsulta(Lib_ClsCons3& clase, const QString& sql);
