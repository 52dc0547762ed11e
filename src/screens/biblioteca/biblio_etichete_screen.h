/*
 * Declares the label screen as a small state machine: a mode, a chosen title, a column count and
 * the loaded copies, with two flags for work under way. The setters and tasks change that state
 * and _arata repaints the widgets from it; the const accessors let other code read it.
 */
#pragma once

#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class ApiBiblioteca;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Barcode labels for the copies of one title or of a range of inventory numbers, printed
// through the system's print dialog; the sheet is built only once the user confirmed.
class BiblioEticheteScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BiblioEticheteScreen)
public:
    enum class Mod { DupaTitlu, DupaInterval };

    explicit BiblioEticheteScreen(QWidget *parent = nullptr);

    QCoro::Task<> _incarca();
    void _genereaza();
    QCoro::Task<> _alegeTitlu();
    void setMod(Mod mod);
    void setColoane(int coloane);

    Mod mod() const { return m_mod; }
    int coloane() const { return m_coloane; }
    bool cuTitlu() const;
    bool incarca() const { return m_incarca; }
    bool tipareste() const { return m_tipareste; }
    // Empty until a title is picked. The reference follows the screen's member, so it changes with
    // the next choice.
    const std::optional<QJsonObject> &titlu() const { return m_titlu; }
    const QList<QJsonObject> &exemplare() const { return m_exemplare; }

private:
    void _arata();

    ApiBiblioteca &m_api;
    Mod m_mod = Mod::DupaTitlu;
    // Kept when the mode changes, so going back to the title mode finds the same title.
    std::optional<QJsonObject> m_titlu;
    int m_coloane = 3;
    // The result of the last successful load; choosing a mode or picking a title empties it.
    QList<QJsonObject> m_exemplare;
    bool m_incarca = false;
    bool m_tipareste = false;

    QPushButton *m_chipTitlu = nullptr;
    QPushButton *m_chipInterval = nullptr;
    QWidget *m_cardTitlu = nullptr;
    QLabel *m_numeTitlu = nullptr;
    QLabel *m_autorTitlu = nullptr;
    QPushButton *m_alege = nullptr;
    QWidget *m_interval = nullptr;
    QLineEdit *m_dela = nullptr;
    QLineEdit *m_panaLa = nullptr;
    QList<QPushButton *> m_chipuriColoane;
    QCheckBox *m_includeTitlu = nullptr;
    QPushButton *m_incarcaBtn = nullptr;
    QLabel *m_numar = nullptr;
    QPushButton *m_genereazaBtn = nullptr;
};
