#pragma once

#include "core/foi_matricole/fm_familii.h"

#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class BazaProprieModel;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableView;
class QToolButton;
class QVBoxLayout;
namespace kit {
class ButoaneTabel;
class ListaCarduri;
}
namespace platform {
class FileDialogs;
}

// The screen's own state: the page, the search text and whether an import or a deletion runs.
struct _BazaProprieState
{
    int pagina = 1;
    std::optional<QString> cautare; // trimmed; none when empty
    bool busy = false;
};

// The unit's own pupil base, a page of 100 at a time: search, add, edit, delete, and the
// import of the SIIIR "raport 400" workbook. A table from 720 px wide, cards below.
class BazaProprieScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BazaProprieScreen)
public:
    static constexpr int kLatimeTabel = 720;

    explicit BazaProprieScreen(QWidget *parent = nullptr);
    ~BazaProprieScreen() override;

    const _BazaProprieState &stare() const { return m_stare; }
    // Tests choose the file; the system's dialogs otherwise (and again after nullptr).
    void setFileDialogs(platform::FileDialogs *dialogs) { m_dialogs = dialogs ? dialogs : m_dialogeSistem.get(); }

    QCoro::Task<> _importDinExcel();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildToolbar();
    QWidget *_buildPaginare();
    QWidget *_buildEmpty();
    void _incarca();
    void _reincarca();
    void _setBusy(bool busy);
    void _redeseneaza();
    void _buildResponsiveLista();
    void _buildDataTable(const QList<BazaProprieElev> &elevi);
    void _buildCardList(const QList<BazaProprieElev> &elevi);
    QCoro::Task<> _adaugaManual();
    QCoro::Task<> _editeazaElev(BazaProprieElev elev);
    QCoro::Task<> _deschideDialog(std::optional<BazaProprieElev> elev);
    QCoro::Task<> _stergeElev(BazaProprieElev elev);

    _BazaProprieState m_stare;
    std::shared_ptr<BazaProprieListaHolder> m_holder;
    platform::FileDialogs *m_dialogs = nullptr;
    std::unique_ptr<platform::FileDialogs> m_dialogeSistem;

    QBoxLayout *m_bara = nullptr;
    QLineEdit *m_cautare = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_adauga = nullptr;
    QProgressBar *m_ocupat = nullptr;
    QStackedWidget *m_continut = nullptr;
    QLabel *m_eroare = nullptr;
    QLabel *m_textGol = nullptr;
    QLabel *m_indiciuGol = nullptr;
    BazaProprieModel *m_model = nullptr;
    QTableView *m_tabel = nullptr;
    kit::ButoaneTabel *m_butoaneTabel = nullptr;
    kit::ListaCarduri *m_carduri = nullptr;
    // The cards are filled when a narrow window shows them, not with every reply the table
    // shows: the busy state they were filled with, none since the last rows came.
    std::optional<bool> m_carduriOcupat;
    QWidget *m_pager = nullptr;
    QLabel *m_textPager = nullptr;
    QToolButton *m_anterioara = nullptr;
    QToolButton *m_urmatoare = nullptr;
};
