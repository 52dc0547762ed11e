/*
 * Keeps the data behind the screen in one Stare value, which outside code can read through stare()
 * but not write. The members returning QCoro::Task can suspend and resume later, so other events
 * may run between their steps; the void ones finish within the call. The signal carries no data,
 * so a receiver reads the new values back from stare().
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

// Declarations are enough here because these types appear only as pointers or, for RandCard, as a
// return type; code that calls or defines _randTemplate needs the full struct.
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
namespace kit {
class ListaCarduri;
class PaginiStare;
struct RandCard;
} // namespace kit

// The SCIM template library ("/scim"): compartments, their categories and the ready templates
// of the chosen category, or the search; a template's detail, opening a ready one in the word
// processor, the unit's settings for documents, the documents' header and the guide.
class ScimScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScimScreen)
public:
    struct Stare
    {
        QJsonArray compartimente;
        QJsonArray categorii;
        QJsonArray templateuri;
        // Empty means nothing is selected, which keeps every int, 0 included, usable as an id.
        std::optional<int> compartimentSelectat;
        std::optional<int> categorieSelectata;
        // Starts true, so a state read before any load says "loading" and not "no compartments".
        bool loading = true;
        QString eroare;
        bool modCautare = false;
        bool cautareIncarcare = false;
        QJsonArray rezultate;
        // The template being opened: a second opening takes the mark, the first one's end clears it.
        std::optional<int> deschis;
        // An empty optional differs from a present but empty object: the first holds no settings
        // at all.
        std::optional<QJsonObject> setari;
        bool templateIncarcare = false;
    };

    explicit ScimScreen(QWidget *parent = nullptr);
    ~ScimScreen() override;

    // A reference to the live member, not a snapshot: copy it to compare before and after, and
    // don't keep it past the screen's life.
    const Stare &stare() const { return m_stare; }
    QLineEdit *campCautare() const { return m_cautare; }
    static constexpr int kPauzaCautareMs = 300;

    QCoro::Task<> _loadCompartimente();
    QCoro::Task<> _selectCompartiment(int id);
    QCoro::Task<> _selectCategorie(int id);
    QCoro::Task<> _loadSetariUnitate();
    QCoro::Task<> _runSearch(QString text);
    void _clearSearch();
    QCoro::Task<> _deschideDateUnitate();
    QCoro::Task<> _deschideAntet();
    void _deschideGhidUtilizator();
    QCoro::Task<> _showDetaliu(int id);
    // The record is taken by value, as is the text of _runSearch: the coroutine keeps its own
    // copy, which stays valid across a suspension even if the caller's is gone.
    QCoro::Task<> _deschideInWord(QJsonObject record);

Q_SIGNALS:
    void stareSchimbata();

private:
    void _laSchimbareText(const QString &text);
    void _redeseneaza();
    void _compartimenteBar();
    void _categoriiList();
    void _templateList();
    void _searchResultsList();
    kit::RandCard _randTemplate(const QJsonObject &t, const QString &loc) const;
    QJsonObject _templateCuId(int id) const;
    void _mesajPanou(QVBoxLayout *panou, QWidget *mesaj);
    void _randuriPanou(kit::ListaCarduri *lista, const QList<QJsonObject> &templateuri, bool cuLoc);
    void _arataDetaliu(const QJsonObject &detaliu);
    void _eroare(const QString &text);

    Stare m_stare;
    // These counters sit outside Stare, so readers of stare() don't see them.
    int m_cerereCompartimente = 0;
    int m_cerereCategorii = 0;
    int m_cerereTemplate = 0;
    int m_cerereCautare = 0;
    QString m_textProgramat;

    kit::PaginiStare *m_pagini = nullptr;
    QWidget *m_continut = nullptr;
    QLineEdit *m_cautare = nullptr;
    QWidget *m_chipUnitate = nullptr;
    QLabel *m_unitate = nullptr;
    QTimer *m_temporizator = nullptr;
    QWidget *m_baraCompartimente = nullptr;
    kit::ListaCarduri *m_listaCompartimente = nullptr;
    QStackedWidget *m_corp = nullptr;
    QLabel *m_faraCategorii = nullptr;
    kit::ListaCarduri *m_listaCategorii = nullptr;
    QVBoxLayout *m_templateuri = nullptr;
    QVBoxLayout *m_rezultate = nullptr;
    kit::ListaCarduri *m_listaTemplateuri = nullptr;
    kit::ListaCarduri *m_listaRezultate = nullptr;
};
