/*
 * Declares a widget that keeps a list of templates and an optional category as its state. Callers
 * read that state through const accessors, while the longer work runs in coroutine tasks;
 * alegeCategoria is an ordinary call, and std::nullopt passes no category.
 */
#pragma once

#include "core/contracte/templates_service.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class QHBoxLayout;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The dashboard's "Bibliotecă": the global library of templates, browsed by category,
// searched on the server, copied into the personal library or downloaded. A superadmin also
// gets "Gestionare", the library's administration as a page of its own.
class TemplateLibraryScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplateLibraryScreen)
public:
    explicit TemplateLibraryScreen(QWidget *parent = nullptr);
    ~TemplateLibraryScreen() override;

    bool loading() const { return m_loading; }
    // Hands out the member itself, so a caller that needs the list after a co_await or beyond the
    // screen's life must copy it. QList shares its data, which keeps that copy cheap.
    const QList<contracte::TemplateGlobal> &templateuri() const { return m_templateuri; }
    const std::optional<QString> &categorieAleasa() const { return m_categorie; }

    static QString _iconPentruCategorie(const QString &categorie);
    static QColor _culoarePentruCategorie(const QString &categorie);
    static QColor _culoareExtensie(const QString &extensie);

    QCoro::Task<> _incarca();
    // The template comes by value because a coroutine keeps value parameters in its own frame,
    // where they outlast a suspension. A reference into m_templateuri could dangle once the list
    // is replaced.
    QCoro::Task<> _adaugaInBibliotecaMea(contracte::TemplateGlobal t);
    QCoro::Task<> _descarca(contracte::TemplateGlobal t);
    QCoro::Task<> _arataDetalii(contracte::TemplateGlobal t);
    QCoro::Task<> _gestionare();
    void alegeCategoria(const std::optional<QString> &categorie);

private:
    void _construieste();
    QWidget *_sectiuneCategorie(const QString &categorie, const QString &label,
                                const QList<contracte::TemplateGlobal> &templateuri, QWidget *parent);
    QWidget *_tileTemplate(const contracte::TemplateGlobal &t, QWidget *parent);

    bool m_loading = true;
    QList<contracte::TemplateGlobal> m_templateuri;
    std::optional<QString> m_categorie;
    QLineEdit *m_cautare = nullptr;
    QWidget *m_chips = nullptr;
    QHBoxLayout *m_chipsLayout = nullptr;
    QVBoxLayout *m_corp = nullptr;
    QToolButton *m_gestionare = nullptr;
    int m_cerere = 0;
};
