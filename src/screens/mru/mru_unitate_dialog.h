#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QTabWidget;
class TabDateUnitate;
namespace kit {
class GardaModificari;
}

// The unit register: a new unit or an existing one, with its data, its structures and its
// school account in three tabs, laid over the whole window. However it closes (its close
// button, Escape, a click outside when allowed) it reports `inchis` once, with the unit's id
// when the unit was created, saved or changed validity during this opening. The user's ways
// out ask first while a tab holds unsaved edits.
class MruUnitateDialog final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MruUnitateDialog)
public:
    // `inchidereAfara`: a click outside the panel closes it.
    MruUnitateDialog(std::optional<int> idUnitateSc, QWidget *fereastra, bool inchidereAfara = true);
    ~MruUnitateDialog() override;

    std::optional<int> id() const { return m_id; }
    std::optional<int> rezultat() const;
    QWidget *panou() const { return m_panou; }
    QTabWidget *taburi() const { return m_taburi; }
    TabDateUnitate *tabDate() const { return m_date; }
    // The page shown in the structures (1) or account (2) tab.
    QWidget *pagina(int tab) const;

    void salvat();
    void creata(int idUnitateSc);
    // Whether a tab holds edits not yet saved.
    bool modificat() const;
    // Leaving the page under `deschizator` (another menu, closing the window) asks about the
    // dialog's edits too, while the dialog is open.
    void pazestePagina(QWidget *deschizator);

Q_SIGNALS:
    void inchis(std::optional<int> rezultat);

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _aseaza();
    void _paginiUnitate();
    // The close button, Escape and a click outside: closes once unsaved edits are saved or
    // given up.
    void _cereInchidere();
    // The tabs' guards that hold unsaved edits.
    QList<QPointer<kit::GardaModificari>> _gardi() const;

    std::optional<int> m_id;
    bool m_schimbat = false;
    bool m_inchidereAfara;
    bool m_raportat = false;
    QWidget *m_panou;
    QLabel *m_titlu;
    QTabWidget *m_taburi;
    TabDateUnitate *m_date;
    QWidget *m_gazdaStructuri;
    QWidget *m_gazdaCont;
    QPointer<kit::GardaModificari> m_gardaPagina;
};
