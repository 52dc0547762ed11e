#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

// What a keyboard user and a screen reader meet on a page, read through the accessibility
// interfaces and the Tab key. Each fault names the page, the control and the text near it.
namespace test_fixture {

struct Constatare
{
    QString regula;   // one of reguliAccesibilitate()
    QString ecran;    // the page's class
    QString control;  // the control's class and object name
    QString linie;    // the whole report line
};

// The rules, in the order a page is read:
//   nume       a shown interactive control reads no name
//   sens       its name holds no letter ("←", "...", "X")
//   sfat       an icon button without text carries no tooltip
//   celula     a list row or a table cell with a widget reads empty
//   nofocus    a list, table or button takes no focus
//   derulare   a scroll area is a Tab stop
//   tab-camp   a multi-line field keeps Tab
//   focus      no control of the page has the focus after it opens
//   tab        Tab from the first control does not reach this one
const QStringList &reguliAccesibilitate();

// Every fault of the shown `page`, the exceptions left out. It presses Tab through the page
// and gives the focus back where it was.
QList<Constatare> verificaAccesibilitate(QWidget *page, const QString &ruta = {});

// The walk's witness: each page it is shown is checked once, while no dialog is over it and
// nothing on it is loading, once its focus has come (a page gives it as it opens, after
// the stack shows it) or a moment has passed. Every fault fails the walk.
class MartorAccesibilitate final
{
public:
    void vede(QWidget *page);
    // The faults seen since the last call, one line each; all are printed.
    QStringList greseliNoi();

private:
    // `oricum`: without waiting for the focus any longer.
    void _vede(QWidget *page, bool oricum);

    QList<QPointer<QWidget>> m_verificate;
    QList<std::pair<QPointer<QWidget>, QElapsedTimer>> m_asteptate;
    QSet<QString> m_raportate;
    QStringList m_noi;
};

} // namespace test_fixture
