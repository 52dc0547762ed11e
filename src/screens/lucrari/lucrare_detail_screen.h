#pragma once

#include "core/lucrari/grila_lucrare.h"

#include <QHash>
#include <QJsonObject>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QTableView;
class VeridanAppBar;
class ModelGrilaLucrare;

namespace kit {
class TextPeRanduri;
} // namespace kit

namespace lucrari {
class CoadaSalvare;
}

// A text cell's editor: filters its input by the column's kind, checks every change and
// shows the check's message on itself.
class TextCellWidget final : public QLineEdit
{
    Q_OBJECT
public:
    TextCellWidget(lucrari::TipColoanaGrila tip, QString descriere, int nrRand, QWidget *parent = nullptr);
    const std::optional<QString> &mesaj() const { return m_mesaj; }
    void arataMesaj(const std::optional<QString> &mesaj);
    std::optional<QString> verifica() const { return lucrari::Validator::pentru(m_tip, text()); }
    QString textNotificare(const QString &mesaj) const;
    // Leaving the cell (not to another window): the grid decides whether it takes it back.
    std::function<void()> laPierdereFocus;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    lucrari::TipColoanaGrila m_tip;
    QString m_descriere;
    int m_nrRand;
    std::optional<QString> m_mesaj;
    QAction *m_pictograma = nullptr;
};

// A date cell's editor: read-only text, a clear button while it holds a text, a calendar.
class DateCellWidget final : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateCellWidget(QWidget *parent = nullptr);
    void setData(const QString &text);
    std::function<void()> laAlegere;
    std::function<void()> laGolire;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QAction *m_goleste;
};

// A school unit fills one work: one row a record, one column a column of the work. The whole
// table goes to the server whenever the selection moves to another row, and with "Salvare și
// Ieșire" once every cell passes its check; a locked work is shown for reading only.
class LucrareDetailScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LucrareDetailScreen)
public:
    LucrareDetailScreen(int idLucrare, QString titlu, bool readonly, QWidget *parent = nullptr);
    ~LucrareDetailScreen() override;

    struct Stare
    {
        QList<lucrari::ColoanaScoala> coloane;
        QHash<int, QStringList> liste;
        QList<QJsonObject> randuri;
        // One text per column for every row, kept across redraws.
        QList<QStringList> bufere;
        bool loading = true;
        bool saving = false;
        std::optional<QString> eroare;
    };
    const Stare &stare() const { return m_stare; }
    const lucrari::NavigareGrila &navigare() const { return m_nav; }
    const lucrari::CoadaSalvare &coada() const { return *m_coada; }
    bool readonly() const { return m_readonly; }
    QTableView *grila() const { return m_grila; }
    QLabel *barStare() const { return m_textStare; }
    QPushButton *butonAdaug() const { return m_adaug; }
    QPushButton *butonSterg() const { return m_sterg; }
    QPushButton *butonSalvare() const { return m_salvare; }
    QPushButton *butonExport() const { return m_export; }
    QPushButton *butonIesire() const { return m_iesire; }
    VeridanAppBar *bar() const { return m_bar; }

    // What the cell editors and the keyboard call.
    void scrieCelula(int r, int c, const QString &text);
    void _selectRowSafe(int r);
    bool _handleGridKey(int key);
    void _moveToNextCell(int r, int c);
    void _moveFocusToRowCol(int r, int c);
    void _adaugaRand();
    void _stergeRand();
    QCoro::Task<> _pickDate(int r, int c);
    void _cerereReluareFocus(int r, int c);
    // A cell's editor, when one is open; tests reach the widgets through it.
    QWidget *editorCelula(int r, int c) const;
    QCoro::Task<> salveazaSiIese();
    QCoro::Task<> _exportXls();
    // Asked before leaving: true when nothing waits to be acknowledged or the user agrees.
    QCoro::Task<bool> poatePleca();

    // What the load ends with (the bench gives it directly).
    void aplicaIncarcarea(const QList<lucrari::ColoanaScoala> &coloane, QHash<int, QStringList> liste,
                          const QList<QJsonObject> &rows);
    // The rows as a send carries them, the buffers copied in.
    QList<QJsonObject> randuriDeTrimis();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> _load();
    void _syncControllersToData();
    void _appendRowControllers(const QJsonObject &rand);
    void _autoSaveRow();
    void _redeseneaza();
    // The heading as tall as its longest caption wrapped in its column.
    void _inaltimeAntet();
    void _showError(const QString &titlu, const QString &text);
    void _showValidationErrors(const QStringList &mesaje);
    void _iese();
    void _faraReluare();

    int m_idLucrare;
    QString m_titlu;
    bool m_readonly;
    bool m_reiaFocus = false;
    bool m_inchis = false;
    Stare m_stare;
    lucrari::NavigareGrila m_nav;
    lucrari::CoadaSalvare *m_coada;
    ModelGrilaLucrare *m_model;

    VeridanAppBar *m_bar;
    QWidget *m_progres;
    QLabel *m_eroare;
    QWidget *m_continut;
    QLabel *m_textStare;
    QWidget *m_autoSalvare;
    QLabel *m_eroareSalvare;
    QWidget *m_context;
    QLabel *m_insignaRand = nullptr;
    // The context band's first four columns, caption over value.
    struct CampContext
    {
        QWidget *camp;
        kit::TextPeRanduri *eticheta;
        kit::TextPeRanduri *valoare;
    };
    QList<CampContext> m_campuriContext;
    QLabel *m_faraColoane;
    QTableView *m_grila;
    QPushButton *m_adaug = nullptr;
    QPushButton *m_sterg = nullptr;
    QPushButton *m_export;
    QWidget *m_seSalveaza = nullptr;
    QPushButton *m_salvare = nullptr;
    QPushButton *m_iesire;
};
