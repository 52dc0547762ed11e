#pragma once

#include "foundation/api_errors.h"
#include "core/contracte/contracte_list_logic.h"
#include "core/contracte/contracte_service.h"
#include "core/contracte/liste_documente.h"
#include "screens/contracte/model_alese.h"

#include <QAbstractListModel>
#include <QDate>
#include <QJsonObject>
#include <QPointer>
#include <QList>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QListView;
class QToolButton;
class DialogDuplicare;
class FormularDocumentScreen;
namespace kit {
class PaginiStare;
}

// One document's card as the list paints it.
struct CardDocument
{
    QString titlu;
    QString linie2;
    QString linie3;
    QString eticheta;   // the status's label
    QRgb culoare = 0;
    bool ciorna = false;
};

class ModelCarduriDocumente final : public contracte_ui::ModelAlese<CardDocument>
{
    Q_OBJECT
public:
    using ModelAlese::ModelAlese;
    // Every card of a read, and the positions among them to show, in order.
    void setCarduri(QList<CardDocument> toate, QList<int> alese);
    const CardDocument &card(int rand) const { return element(rand); }
    QList<CardDocument> carduri() const;

protected:
    QString titlu(int rand) const override { return card(rand).titlu; }
    QString eticheta(int rand) const override { return card(rand).eticheta; }
};

// The letters' and minutes' lists: search, status chips, cards painted by a view with copy,
// delete (drafts) and the status chip, the refresh button and F5, the "+" and the pages of a
// load that failed or found nothing. The kinds give their records, texts and actions.
class ListaDocumenteScreen : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListaDocumenteScreen)
public:
    struct Texte
    {
        QString nume;      // the object names' suffix ("Adrese")
        QString indiciu;   // the search hint
        QString gol;       // the empty list's text
        QString icon;      // the badge's icon
        QList<std::pair<QString, QString>> chips;   // label, status ("toate": all)
    };

    ~ListaDocumenteScreen() override;

    QString filtru() const { return m_filtru; }
    void setFiltru(const QString &filtru);
    QString cautare() const;
    bool loading() const { return m_loading; }
    std::optional<QString> eroare() const { return m_eroare; }
    QListView *lista() const { return m_lista; }
    QList<CardDocument> carduri() const;

    QCoro::Task<> _incarca();

protected:
    ListaDocumenteScreen(Texte texte, QWidget *parent);
    // Shows the state and starts the first load; the kind's constructor calls it last.
    void porneste();

    // The kind's read: its records kept, a refusal's reason or none; gives what the read threw.
    virtual QCoro::Task<QString> _citeste(std::optional<QString> *refuz) = 0;
    // Chooses the shown records for `filtru()` and `cautare()` (through `_alese`).
    virtual void _refiltreaza() = 0;
    virtual QCoro::Task<> _sterge(int rand) = 0;
    virtual QCoro::Task<> _duplica(int rand) = 0;
    virtual QCoro::Task<> _nou() = 0;
    virtual QCoro::Task<> _deschide(int rand) = 0;

    void _filtreaza();
    // A draft's deletion asked first; the list reloads after it. Without an id nothing is sent.
    QCoro::Task<> _stergeDocument(QString nume, QString titlu, QString intrebare, QString succes,
                                  std::optional<qint64> id, QCoro::Task<QJsonObject> (*sterge)(qint64));
    // The duplicate dialog; on "Duplică" the kind's operations for the number and date typed,
    // then the green `succes` (and the orange notice when the source's modules did not come
    // along) and a reload.
    QCoro::Task<> _duplicaDocument(DialogDuplicare *dialog,
                                   std::function<contracte::OperatiiDuplicare(QString numar, QDate data)> operatii,
                                   std::optional<qint64> sursaId, QString succes);
    // The form pushed for a new document: a reload when it closes saved.
    QCoro::Task<> _formularNou(std::function<FormularDocumentScreen *(QWidget *parent)> fabrica);
    // A document's page pushed: a reload when it closes, whatever it did.
    // `inchide` closes the page with true (its edit form saved the record).
    QCoro::Task<> _paginaDocument(std::function<QWidget *(QWidget *parent, std::function<void()> inchide)> fabrica);
    // The positions of the records chosen by `filtru()` and `cautare()`. Each record's search
    // key, card and place in the order are made once a read: a keystroke only filters over
    // positions, copying no record.
    template<typename T>
    void _alese(const QList<T> &toate, contracte::RandListaDocumente (*cheie)(const T &),
                CardDocument (*card)(const T &))
    {
        if (m_cheiLectura != m_lecturi || m_chei.randuri.size() != toate.size()) {
            QList<contracte::RandListaDocumente> chei;
            chei.reserve(toate.size());
            m_carduriToate.clear();
            m_carduriToate.reserve(toate.size());
            for (const T &t : toate) {
                chei.append(cheie(t));
                m_carduriToate.append(card(t));
            }
            m_chei = contracte::IndexListaDocumente(std::move(chei));
            m_cheiLectura = m_lecturi;
        }
        m_alese = m_chei.alese(filtru(), cautare());
    }
    // The record shown at `rand` (an empty one past the end).
    template<typename T>
    T _afisat(const QList<T> &toate, int rand) const
    {
        return toate.value(m_alese.value(rand, -1));
    }
    template<typename T>
    QList<T> _afisate(const QList<T> &toate) const
    {
        QList<T> out;
        out.reserve(m_alese.size());
        for (int i : m_alese)
            out.append(toate.at(i));
        return out;
    }
    // The kind's read into its records and the list's refusal; gives what the read threw.
    template<typename T>
    static QCoro::Task<QString> _citesteIn(QPointer<QObject> ecran, QCoro::Task<contracte::Lista<T>> (*citire)(),
                                           QList<T> *toate, std::optional<QString> *refuz)
    {
        QString exceptie;
        try {
            const contracte::Lista<T> lista = co_await citire();
            if (ecran) {
                *refuz = lista.eroare;
                if (!lista.eroare)
                    *toate = lista.items;
            }
        } catch (const std::exception &e) {
            exceptie = mesajEroare(e);
        }
        co_return exceptie;
    }

private:
    void _arata();

    Texte m_texte;
    QString m_filtru = QStringLiteral("toate");
    bool m_loading = true;
    std::optional<QString> m_eroare;
    int m_cerere = 0;
    int m_lecturi = 0;          // reads finished, so that the keys below follow each one
    int m_cheiLectura = -1;
    contracte::IndexListaDocumente m_chei;
    QList<CardDocument> m_carduriToate;
    QList<int> m_alese;
    QLineEdit *m_cautare = nullptr;
    QList<QToolButton *> m_chips;
    kit::PaginiStare *m_pagini = nullptr;
    QListView *m_lista = nullptr;
    ModelCarduriDocumente *m_model = nullptr;
};
