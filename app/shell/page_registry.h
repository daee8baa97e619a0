#pragma once

#include <QString>

#include <functional>
#include <map>

class QWidget;

namespace quorvel::app {

class AppContext;
class DatabaseHelper;

// What a page's screen is built with: the root's holders and the data layer.
struct PageServices {
    AppContext &context;
    DatabaseHelper &database;
};

// Page id -> factory. Each feature folder registers the bottom-sheet pages and dashboards it provides (see
// PageRegistration), so the assembly opens them by id and includes none of their screens.
class PageRegistry {
public:
    enum class Dashboard { statistics, commandCenter };
    using PageFactory = std::function<QWidget *(const PageServices &services)>;
    using DashboardFactory =
        std::function<QWidget *(const PageServices &services, const QString &key, QWidget *parent)>;

    // The program's table, filled by the feature folders while the library loads.
    static PageRegistry &builtIn();

    void registerPage(int index, PageFactory factory);
    void registerDashboard(Dashboard dashboard, DashboardFactory factory);

    // The page of the bottom-sheet index, built anew for every opening. A page that no feature provides yet is an
    // empty sheet with the page's title.
    QWidget *createPage(int index, const PageServices &services) const;
    // The dashboard, built anew (a fresh start that loads its data again); `key` names this instance.
    QWidget *createDashboard(Dashboard dashboard, const PageServices &services, const QString &key,
                             QWidget *parent) const;

private:
    std::map<int, PageFactory> m_pages;
    std::map<Dashboard, DashboardFactory> m_dashboards;
};

// Registers a feature's page or dashboard in the program's table when the library loads:
//   const PageRegistration kAddOrderPage(BottomSheetNotifier::kAddOrder, [](const PageServices &s) { ... });
struct PageRegistration {
    PageRegistration(int index, PageRegistry::PageFactory factory);
    PageRegistration(PageRegistry::Dashboard dashboard, PageRegistry::DashboardFactory factory);
};

} // namespace quorvel::app
