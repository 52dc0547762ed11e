#include "widgets/text_simplu.h"

namespace kit {

bool TextInfasurat::_schimbat() const
{
    Masura acum{text(),      font(),      contentsMargins(), margin(),     indent(),
                frameWidth(), alignment(), wordWrap(),        textFormat(), sizePolicy()};
    if (acum == m_masura)
        return false;
    m_masura = std::move(acum);
    m_inaltimi.clear();
    m_minim.reset();
    return true;
}

int TextInfasurat::heightForWidth(int latime) const
{
    // A picture, or a text on one line, is cheap to measure and has no height for a width.
    if (!wordWrap() || text().isEmpty())
        return QLabel::heightForWidth(latime);
    _schimbat();
    for (const auto &[l, h] : m_inaltimi)
        if (l == latime)
            return h;
    const int inaltime = QLabel::heightForWidth(latime);
    if (m_inaltimi.size() == kLatimiPastrate)
        m_inaltimi.erase(m_inaltimi.begin());
    m_inaltimi.append({latime, inaltime});
    return inaltime;
}

QSize TextInfasurat::minimumSizeHint() const
{
    if (!wordWrap() || text().isEmpty())
        return QLabel::minimumSizeHint();
    _schimbat();
    if (!m_minim)
        m_minim = QLabel::minimumSizeHint();
    return *m_minim;
}

QLabel *textSimplu(const QString &text, QWidget *parent, const QString &stil, const QString &nume)
{
    auto *label = new TextInfasurat(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!stil.isEmpty())
        label->setStyleSheet(stil);
    if (!nume.isEmpty())
        label->setObjectName(nume);
    return label;
}

} // namespace kit
