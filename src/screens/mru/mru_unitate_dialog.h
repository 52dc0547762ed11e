#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QTabWidget;
class TabDateUnitate;

// The unit register: a new unit or an existing one, with its data, its structures and its
// school account in three tabs, laid over the whole window. However it closes (its close
// button, Escape, a click outside when allowed) it reports `inchis` once, with the unit's id
// when the unit was created, saved or changed validity during this opening.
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
};
