/*
 * Computes an image's pan and zoom as values: each step returns a new transformation, and zooming
 * and dragging end in limitata, which may shift the result to close a gap at an edge.
 */
#include "core/forum/forum_vizualizare.h"

#include <algorithm>

TransformareZoom TransformareZoom::zoom(double factor, QPointF centru, QSizeF vedere) const
{
    const double scalaNoua = std::clamp(m_scala * factor, kScalaMinima, kScalaMaxima);
    // Uses the clamped scale, so nothing moves at the limits. From 1 to 2 around 100, the
    // translation is 100 - 100 × 2 = -100, and 100 × 2 - 100 is still 100.
    const QPointF translatie = centru - (centru - m_translatie) * (scalaNoua / m_scala);
    return TransformareZoom(scalaNoua, translatie).limitata(vedere);
}

TransformareZoom TransformareZoom::deplaseaza(QPointF delta, QSizeF vedere) const
{
    return TransformareZoom(m_scala, m_translatie + delta).limitata(vedere);
}

TransformareZoom TransformareZoom::limitata(QSizeF vedere) const
{
    // A view 400 wide at scale 2 allows -400 to 0. Below scale 1 the bounds would cross, which
    // std::clamp does not permit.
    const double minX = vedere.width() * (1.0 - m_scala);
    const double minY = vedere.height() * (1.0 - m_scala);
    return TransformareZoom(m_scala, QPointF(std::clamp(m_translatie.x(), minX, 0.0),
                                             std::clamp(m_translatie.y(), minY, 0.0)));
}

TransformareZoom TransformareZoom::tintaDubluClic(const TransformareZoom &curenta, std::optional<QPointF> apasare)
{
    if (!curenta.esteIdentitate())
        return {};
    const QPointF punct = apasare.value_or(QPointF());
    // Point 100 gets -150, and 100 × 2.5 - 150 = 100. Without a point, the top left corner stays
    // in place.
    return {kScalaDubluClic, -punct * (kScalaDubluClic - 1.0)};
}

TransformareZoom TransformareZoom::interpolare(const TransformareZoom &de, const TransformareZoom &la, double t)
{
    return {de.m_scala + (la.m_scala - de.m_scala) * t, de.m_translatie + (la.m_translatie - de.m_translatie) * t};
}
