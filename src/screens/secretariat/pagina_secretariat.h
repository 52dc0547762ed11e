#pragma once

class QFrame;
class QHBoxLayout;
class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

// The frame the secretary's documents and reports pages share.
namespace pagina_secretariat {

struct Pagina
{
    QWidget *corp = nullptr;
    QHBoxLayout *coloane = nullptr;
};
// The page surface, the app bar titled `titlu`, and under it the body whose columns sit side
// by side, `margine` around and between them.
Pagina construieste(QWidget *ecran, const QString &nume, const QString &titlu, int margine);

struct Strat
{
    QWidget *strat = nullptr;
    QFrame *card = nullptr;
    QVBoxLayout *continut = nullptr;
    QLabel *text = nullptr;
};
// The layer over `corp` while a document is made, hidden until then: a veil that takes the
// clicks (the app bar above stays usable) and a card at its centre with a turning ring and,
// under it, the bold centred line of what is being made (`text`, named `numeText`); the page
// adds any further texts to `continut`.
Strat strat(QWidget *corp, int latimeCard, const QString &numeText);

} // namespace pagina_secretariat
