/*
 * Shows the forum's short coloured notices and turns an image address into a label that loads
 * itself. The label's constructor starts the fetch, keeps either the full-size picture or a
 * failure flag, and then emits gata in both cases. Later resizes scale again from the kept
 * picture, so quality does not degrade.
 */
#include "screens/forum/forum_ui.h"

#include "core/forum/forum_api_provider.h"
#include "widgets/pictograme.h"
#include "widgets/ruleaza_fundal.h"
#include "widgets/snack_bar.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace forum_ui {

void succes(QWidget *host, const QString &text)
{
    kit::snack(host, text, kVerdeForum);
}

void eroare(QWidget *host, const QString &text)
{
    kit::snack(host, text, kRosuForum);
}

void avertizare(QWidget *host, const QString &text)
{
    kit::snack(host, text, kPortocaliuForum);
}

QCoro::Task<std::optional<QPixmap>> imagine(QString url)
{
    QByteArray bytes;
    try {
        bytes = co_await forumApiProvider()->imagine(url);
    } catch (...) {
        co_return std::nullopt;
    }
    QPixmap pixmap;
    if (!pixmap.loadFromData(bytes))
        co_return std::nullopt;
    co_return pixmap;
}

ImagineForum::ImagineForum(const QString &url, bool acopera, QWidget *parent) : QLabel(parent), m_acopera(acopera)
{
    setObjectName(u"imagineForum"_s);
    setAlignment(Qt::AlignCenter);
    setText(u"Se încarcă…"_s);
    // A 1x1 minimum lets layouts shrink the label below its pixmap's size.
    setMinimumSize(1, 1);
    // The pointer and address are arguments, not captures, so they live in the coroutine's frame
    // across the wait.
    kit::ruleazaFundal([](QPointer<ImagineForum> self, QString url) -> QCoro::Task<> {
        const std::optional<QPixmap> pixmap = co_await forum_ui::imagine(url);
        if (!self)
            co_return;
        if (pixmap)
            self->m_imagine = *pixmap;
        else
            self->m_esuat = true;
        self->_arata();
        Q_EMIT self->gata();
    }(this, url));
}

void ImagineForum::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (!m_imagine.isNull())
        _arata();
}

void ImagineForum::_arata()
{
    if (m_esuat) {
        setPixmap(kit::pixmapPictograma(u"broken_image"_s, QColor(0x9E, 0x9E, 0x9E), 64));
        setAccessibleName(u"Imaginea nu a putut fi încărcată"_s);
        return;
    }
    const QSize tinta = size().expandedTo(QSize(1, 1));
    const QPixmap scalata = m_imagine.scaled(tinta, m_acopera ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
    // Covering 100x50 with a 200x200 picture scales it to 100x100, then cuts from y = (100 - 50) /
    // 2 = 25.
    setPixmap(m_acopera ? scalata.copy((scalata.width() - tinta.width()) / 2, (scalata.height() - tinta.height()) / 2,
                                       tinta.width(), tinta.height())
                        : scalata);
}

} // namespace forum_ui
