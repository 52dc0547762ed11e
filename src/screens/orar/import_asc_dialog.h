#pragma once

#include "core/orar/import_asc.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QSet>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
class TabelBife;
}

namespace orar_ui {

// The aSc import: the workbook's classes, teachers and open questions matched to the unit,
// the summary of what will be written, and the import itself. Closes accepted with the
// server's per-class result; the close button ends it without writing anything.
class ImportAscDialog final : public QDialog
{
    Q_OBJECT
public:
    ImportAscDialog(int idAnScolar, AscOrar orar, const QJsonObject &analiza, QSet<int> claseCuPropunere, QWidget *parent);

    orar::ImportAscStare &stare() { return m_stare; }
    bool ocupat() const { return m_ocupat; }
    const QList<QJsonObject> &rezultat() const { return m_rezultat; }
    // The tabs of the classes and of the teachers, one row an aSc name in the analysis's order.
    kit::TabelBife *tabelClase() const { return m_tabelClase; }
    kit::TabelBife *tabelProfesori() const { return m_tabelProfesori; }
    // The open questions, a row each: a click, Enter or the menu key offers its choices.
    kit::ListaCarduri *listaDeLamurit() const { return m_deLamurit; }
    enum Coloana { ColStare, ColNumeAsc, ColDetaliu, ColSageata, ColAlegere };

    QCoro::Task<> _reanalizeaza();
    QCoro::Task<> _importa();
    void _eroare(const QString &text);
    void _redeseneaza();

Q_SIGNALS:
    void eroare(const QString &text);
    void redesenat();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void _tabClase();
    void _tabProfesori();
    void _tabDeLamurit(const QList<orar::IntrareDeLamurit> &lista);
    void _meniuDeLamurit(int rand, QMenu *meniu);
    void _tabRezumat(QVBoxLayout *l, const orar::ImportConstruit &c);
    void _alege(std::function<void()> schimbare);

    int m_idAn;
    orar::ImportAscStare m_stare;
    bool m_ocupat = false;
    std::optional<QString> m_mesajStare;
    QList<QJsonObject> m_rezultat;
    QToolButton *m_inchide = nullptr;
    QProgressBar *m_progres = nullptr;
    QTabWidget *m_taburi = nullptr;
    kit::TabelBife *m_tabelClase = nullptr;
    kit::TabelBife *m_tabelProfesori = nullptr;
    kit::ListaCarduri *m_deLamurit = nullptr;
    QList<orar::IntrareDeLamurit> m_intrariDeLamurit;   // the rows of m_deLamurit
    QVBoxLayout *m_corpRezumat = nullptr;
    QLabel *m_subsol = nullptr;
    QPushButton *m_reanalizeaza = nullptr;
    QPushButton *m_importa = nullptr;
};

} // namespace orar_ui
