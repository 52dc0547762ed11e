#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

// The image viewer's transformation: a scale from 1 (the fitted image) to 5 and a
// translation, a point p of the fitted image showing at p × scale + translation.
class TransformareZoom
{
public:
    static constexpr double kScalaMinima = 1.0;
    static constexpr double kScalaMaxima = 5.0;
    static constexpr double kScalaDubluClic = 2.5;
    static constexpr int kDurataAnimatieMs = 250;

    TransformareZoom() = default;
    TransformareZoom(double scala, QPointF translatie) : m_scala(scala), m_translatie(translatie) {}

    double scala() const { return m_scala; }
    QPointF translatie() const { return m_translatie; }
    bool esteIdentitate() const { return m_scala == 1.0 && m_translatie.isNull(); }
    QPointF aplica(QPointF punct) const { return punct * m_scala + m_translatie; }

    // Wheel and pinch: the scale times `factor`, kept within 1–5, `centru` staying in place;
    // then the image kept over the view.
    TransformareZoom zoom(double factor, QPointF centru, QSizeF vedere) const;
    // Drag: moved by `delta`, the image kept over the view.
    TransformareZoom deplaseaza(QPointF delta, QSizeF vedere) const;
    // The image never leaves a gap at an edge of a view of this size.
    TransformareZoom limitata(QSizeF vedere) const;

    // The double click's target: from the fitted image, 2.5× with the clicked point in place;
    // from anything else, the fitted image.
    static TransformareZoom tintaDubluClic(const TransformareZoom &curenta, std::optional<QPointF> apasare);
    // Scale and translation each moving linearly with `t` (0–1, already eased).
    static TransformareZoom interpolare(const TransformareZoom &de, const TransformareZoom &la, double t);

    bool operator==(const TransformareZoom &) const = default;

private:
    double m_scala = 1.0;
    QPointF m_translatie;
};
