#include "support/screenshot.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QTextDocument>
#include <QTextStream>
#include <QWidget>

namespace {

QString caleWidgetCaptura(const QWidget *w)
{
    QStringList parti;
    for (const QWidget *p = w; p && parti.size() < 4; p = p->parentWidget())
        parti.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return parti.join(u'/');
}

// What a look at the shot would find in the widgets themselves: a busy bar (the data not yet
// there), a button with neither text nor tooltip nor accessible name, a one-line label or a
// button narrower than its text, the message bars shown (more than one, or one over a button)
// a window without an app bar and one whose content is wider than the window. Appended to $VERIDAN_SHOT_AUDIT when that is set.
void auditeazaCaptura(QWidget *widget, const QString &name)
{
    const QString fisier = qEnvironmentVariable("VERIDAN_SHOT_AUDIT");
    if (fisier.isEmpty())
        return;
    QFile f(fisier);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&f);
    for (QProgressBar *b : widget->findChildren<QProgressBar *>())
        if (b->isVisible() && b->maximum() == 0)
            out << name << "\tLOADING\t" << caleWidgetCaptura(b) << '\n';
    for (QAbstractButton *b : widget->findChildren<QAbstractButton *>()) {
        if (!b->isVisible())
            continue;
        if (b->text().trimmed().isEmpty() && b->toolTip().isEmpty() && b->accessibleName().isEmpty())
            out << name << "\tNOLABEL\t" << b->metaObject()->className() << '\t' << caleWidgetCaptura(b) << '\n';
        else if (!b->text().isEmpty() && b->width() + 2 < b->minimumSizeHint().width())
            out << name << "\tBUTTONCUT\t" << b->text() << '\t' << b->width() << '<' << b->minimumSizeHint().width()
                << '\t' << caleWidgetCaptura(b) << '\n';
    }
    QList<QWidget *> mesaje;
    for (QWidget *m : widget->window()->findChildren<QWidget *>())
        if (m->inherits("kit::SnackBar") && m->isVisible())
            mesaje.append(m);
    if (mesaje.size() > 1)
        out << name << "\tSNACKS\t" << mesaje.size() << '\n';
    for (QWidget *m : std::as_const(mesaje)) {
        if (auto *l = qobject_cast<QLabel *>(m))
            out << name << "\tSNACK\t" << l->text().left(80) << '\n';
        const QRect loc(m->mapToGlobal(QPoint(0, 0)), m->size());
        for (QAbstractButton *b : widget->window()->findChildren<QAbstractButton *>())
            if (b->isVisible() && !m->isAncestorOf(b) && b->window() == m->window()
                && loc.intersects(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
                out << name << "\tSNACKCOVERS\t" << b->text() << '\t' << caleWidgetCaptura(b) << '\n';
    }
    if (!widget->parentWidget() && !widget->inherits("QDialog")) {
        bool bara = false;
        for (QWidget *w : widget->findChildren<QWidget *>()) {
            if (!w->isVisible() || (w->objectName() != u"appBar" && w->objectName() != u"veridanAppBar"))
                continue;
            bara = true;
            const auto *titlu = w->findChild<QLabel *>(QStringLiteral("titlu"));
            const int inaltimeTitlu = titlu ? QFontInfo(titlu->font()).pixelSize() : 0;
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
                if (b->isVisible() && !b->text().isEmpty() && QFontInfo(b->font()).pixelSize() > inaltimeTitlu)
                    out << name << "\tBARFONT\t" << b->text() << '\t' << QFontInfo(b->font()).pixelSize() << '>'
                        << inaltimeTitlu << '\n';
            if (w->height() != 56)
                out << name << "\tBARHEIGHT\t" << w->height() << '\n';
        }
        if (!bara)
            out << name << "\tNOBAR\n";
    }
    // A window whose content asks for more width than it has: the chain of widest children
    // down to where the width is asked for.
    // (A window grows to its content's width: the width asked of the walk is what it had.)
    const int cerut = qEnvironmentVariable("VERIDAN_WALK_SIZE").section(u'x', 0, 0).toInt();
    const int latime = cerut > 0 ? cerut : widget->width();
    if (!widget->parentWidget() && widget->minimumSizeHint().width() > latime) {
        out << name << "\tTOOWIDE\t" << widget->minimumSizeHint().width() << '>' << latime;
        for (const QWidget *w = widget; w;) {
            const QWidget *lat = nullptr;
            for (const QWidget *c : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (c->isVisible() && !c->isWindow()
                    && (!lat || c->minimumSizeHint().width() > lat->minimumSizeHint().width()))
                    lat = c;
            if (!lat || lat->minimumSizeHint().width() <= 0)
                break;
            out << '\t' << (lat->objectName().isEmpty() ? QString::fromLatin1(lat->metaObject()->className()) : lat->objectName())
                << '=' << lat->minimumSizeHint().width();
            w = lat;
        }
        out << '\n';
    }
    for (QLabel *l : widget->findChildren<QLabel *>()) {
        // A bar's title ends in "…" with its tooltip when cut: shortened, not clipped.
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText
            || l->inherits("kit::TitluBara")
            || Qt::mightBeRichText(l->text()) || l->text().contains(u'\n'))
            continue;
        const int nevoie = l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin();
        if (l->contentsRect().width() + 2 < nevoie)
            out << name << "\tLABELCUT\t" << l->text() << '\t' << l->contentsRect().width() << '<' << nevoie << '\t'
                << caleWidgetCaptura(l) << '\n';
    }
}

} // namespace

void saveScreenshot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("VERIDAN_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // Content just put into a visible layout is shown, and laid out, a pass or two later:
    // deliver those passes so that the picture is what a user sees.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    auditeazaCaptura(widget, name);
    widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
