#pragma once

#include "core/documente_word/templates_service.h"
#include "widgets/cereri_noi.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QTabBar;
class QVBoxLayout;

namespace kit {
class ListaCarduri;
struct RandCard;
} // namespace kit

// The dashboard's "Biblioteca mea": the subscriber's own Word templates grouped by type and,
// for a school unit, a second tab with the templates other school units share.
class BibliotecaMeaScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BibliotecaMeaScreen)
public:
    explicit BibliotecaMeaScreen(QWidget *parent = nullptr);
    ~BibliotecaMeaScreen() override;

    bool loading() const { return m_loading; }
    const QList<contracte::TemplatePersonal> &templateuri() const { return m_templateuri; }
    QTabBar *taburi() const { return m_taburi; }
    bool _eScoala() const;

    QCoro::Task<> _incarca();
    QCoro::Task<> _descarca(contracte::TemplatePersonal t);
    QCoro::Task<> _sterge(contracte::TemplatePersonal t);
    QCoro::Task<> _editeazaMeta(contracte::TemplatePersonal t);
    QCoro::Task<> _cloneaza(contracte::TemplatePersonal t);
    QCoro::Task<> _editeaza(contracte::TemplatePersonal t);
    void _foloseste(const contracte::TemplatePersonal &t);

private:
    void _construieste();
    QWidget *_gol(bool proprii);
    static kit::RandCard _rand(const contracte::TemplatePersonal &t, bool propriu);
    // The template of a row of a tab's list; none for a group's heading.
    std::optional<contracte::TemplatePersonal> _templateLa(int tab, int rand) const;
    void _actiune(int tab, int rand, const QString &cheie);
    void _arataRaspuns(const QJsonObject &reply);

    bool m_loading = true;
    QList<contracte::TemplatePersonal> m_templateuri;
    QTabBar *m_taburi = nullptr;
    QVBoxLayout *m_corp = nullptr;
    kit::ListaCarduri *m_liste[2] = {nullptr, nullptr};
    QStringList m_grupuriVazute[2];
    kit::CereriNoi m_cereri;
    // Set while a "Folosește" prepares or stores its document.
    std::shared_ptr<bool> m_ocupatFoloseste = std::make_shared<bool>(false);
};
