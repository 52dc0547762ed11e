#pragma once

#include "core/contracte/templates_service.h"

#include <QList>
#include <QWidget>

#include <memory>

#include <qcoro/qcorotask.h>

class QTabBar;
class QVBoxLayout;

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
    QWidget *_lista(bool proprii);
    QWidget *_rand(const contracte::TemplatePersonal &t, bool propriu, QWidget *parent);
    void _arataRaspuns(const QJsonObject &reply);

    bool m_loading = true;
    QList<contracte::TemplatePersonal> m_templateuri;
    QTabBar *m_taburi = nullptr;
    QVBoxLayout *m_corp = nullptr;
    int m_scroll[2] = {0, 0};
    int m_cerere = 0;
    // Set while a "Folosește" prepares or stores its document.
    std::shared_ptr<bool> m_ocupatFoloseste = std::make_shared<bool>(false);
};
