#pragma once

#include <QDialog>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kit {
class TextPeRanduri;
}

namespace incadrare_ui {

// The choice dialog of a searchable selector: the rows (already in the order to show),
// a filter by words above 8 rows, "Renunţă" (no answer) and "Goleşte" (answer none).
class _DialogAlegere final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(_DialogAlegere)
public:
    _DialogAlegere(const QString &titlu, QList<QJsonObject> optiuni, std::optional<int> valoare, QWidget *parent);

    // Set when the dialog closed with an answer (a row's id, or none for "Goleşte").
    const std::optional<std::optional<int>> &rezultat() const { return m_rezultat; }
    QLineEdit *filtru() const { return m_filtru; }
    QListWidget *lista() const { return m_lista; }
    QString numar() const;
    // Chooses the listed row at this position, as a tap does.
    void alege(int rand);

private:
    void _filtreaza();

    QList<QJsonObject> m_optiuni;
    std::optional<int> m_valoare;
    std::optional<std::optional<int>> m_rezultat;
    QLineEdit *m_filtru = nullptr;
    QLabel *m_numar = nullptr;
    QLabel *m_nimic = nullptr;
    QListWidget *m_lista = nullptr;
    QList<std::optional<int>> m_iduri;
};

// One row of a lookup list chosen through `_DialogAlegere`. It keeps no value: its owner
// passes the rows and the value on every `seteaza` and hears changes by `laSchimbare`.
class SelectorCautabil final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectorCautabil)
    // The value chosen, as an editor's guard of unsaved changes reads its fields.
    Q_PROPERTY(QString valoareAleasa READ valoareAleasa USER true)
public:
    explicit SelectorCautabil(const QString &eticheta, QWidget *parent = nullptr);

    void seteaza(QList<QJsonObject> optiuni, std::optional<int> valoare, bool activ = true,
                 const QString &ajutor = {}, const QString &eroare = {}, bool alfabetic = false);
    std::function<void(std::optional<int>)> laSchimbare;

    void deschide();
    QString textAfisat() const;
    QString valoareAleasa() const { return m_valoare ? QString::number(*m_valoare) : QString(); }
    bool activ() const { return m_activ; }
    QToolButton *goleste() const { return m_goleste; }
    QString eroare() const;
    QString ajutor() const;
    QPushButton *camp() const { return m_camp; }
    kit::TextPeRanduri *valoareAfisata() const { return m_valoareText; }
    _DialogAlegere *dialog() const { return m_dialog; }

protected:
    bool eventFilter(QObject *obiect, QEvent *event) override;

private:
    void _potrivesteInaltimea();

    QString m_eticheta;
    QList<QJsonObject> m_optiuni;
    std::optional<int> m_valoare;
    bool m_activ = true;
    bool m_alfabetic = false;
    QLabel *m_titlu;
    QPushButton *m_camp;
    kit::TextPeRanduri *m_valoareText;
    QLabel *m_sageata;
    QToolButton *m_goleste;
    kit::TextPeRanduri *m_ajutor;
    kit::TextPeRanduri *m_eroare;
    _DialogAlegere *m_dialog = nullptr;
};

} // namespace incadrare_ui
