#pragma once

#include "core/orar/import_asc.h"

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QSet>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kit {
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
    void _tabDeLamurit(QVBoxLayout *l, const QList<orar::IntrareDeLamurit> &lista);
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
    QList<QVBoxLayout *> m_corpuri;   // the tabs to clarify and of the summary
    QLabel *m_subsol = nullptr;
    QPushButton *m_reanalizeaza = nullptr;
    QPushButton *m_importa = nullptr;
};

} // namespace orar_ui
