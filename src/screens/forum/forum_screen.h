#pragma once

#include "core/forum/forum_lista.h"
#include "core/scoli_tabs.h"
#include "models/forum_models.h"
#include "widgets/lista_carduri.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TaburiScoli;

// The class forum's topic list: a teacher's screen of its own (school tabs, search by pupil,
// "Temă nouă"), or embedded in the pupil home in pupil mode.
class ForumScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForumScreen)
public:
    struct Stare
    {
        bool loading = true;
        std::optional<QString> eroare;
        QList<ForumTema> teme;
        QList<ForumCategorie> categorii;
        QList<ScoalaTab> scoli;
        forum_lista::FiltreForum filtre;
        std::optional<int> filtruCategorie;
        QString cautareElev;
    };

    ForumScreen(bool modElev, bool incorporat, QWidget *parent = nullptr);
    ~ForumScreen() override;

    const Stare &stare() const { return m_stare; }
    bool modElev() const { return m_modElev; }
    // Loads the categories and topics again (the refresh button, F5).
    void reincarca();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // One school tab's page: its list and count, redrawn when the search text changes.
    struct PaginaForum
    {
        std::optional<int> scoala;
        kit::ListaCarduri *lista;
        QLabel *numar;
        QLineEdit *cautare;
        // The tab's topics filtered, ordered and grouped without the search, once per page
        // (every other choice builds the pages anew): a keystroke only picks among them.
        std::optional<QList<RandGrupat<forum_lista::RandTema>>> grupate;
        // A topic's card at its place in `grupate`, a heading's with its count without the search.
        QList<kit::RandCard> carduri;
        bool filtruClasa = false;       // a class chip of the tab is on
        int teme = 0;                   // the topics of `grupate`
        QStringList texte;              // the search text of each row of `grupate`, from the first search on
    };

    QCoro::Task<> _load();
    void _deseneaza();
    QWidget *_paginaScoala(std::optional<int> scoala, QWidget *parent);
    QWidget *_buildBaraFiltre(PaginaForum &pagina, QWidget *parent);
    void _umpleLista(PaginaForum &pagina);
    // The texts that many cards share, made once per fill of a page and shared by its cards.
    struct TexteComune;
    kit::RandCard _randTema(const ForumTema &tema, TexteComune &comune) const;
    kit::RandCard _randTemaPastrat(const ForumTema &tema, TexteComune &comune);
    QPushButton *_chip(const QString &text, bool ales, const QString &nume, QWidget *parent);
    void _scrieSetari();
    void _seteazaOrdonare(const QString &ordonare);
    void _deschideTema(int idTema);
    void _temaNoua();
    QCoro::Task<> _cautaDupaElev();
    QList<ScoalaTab> _taburi() const;

    bool m_modElev;
    bool m_incorporat;
    Stare m_stare;
    QVBoxLayout *m_corp = nullptr;
    QWidget *m_continut = nullptr;
    TaburiScoli *m_taburi = nullptr;
    QList<PaginaForum> m_pagini;
    QToolButton *m_reincarca = nullptr;
    QToolButton *m_cautaElev = nullptr;
    QToolButton *m_ordonare = nullptr;
    QPushButton *m_temaNoua = nullptr;
    // The pages a redraw replaces, while it builds the new ones: a topic's card is taken from
    // them (by its place there) instead of being made again, and no second copy of every card
    // is kept between redraws.
    QList<PaginaForum> m_paginiVechi;
    QHash<int, std::pair<qsizetype, qsizetype>> m_carduriVechi;   // topic id: page, row
    QString m_cheieCarduri;   // the order and year choice the current pages' cards were made for
    forum_lista::DateTeme m_dateTeme;
    std::optional<QString> m_ordonareDate;   // the order m_dateTeme was worked out for; none after a reply
};
