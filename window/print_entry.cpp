// The print module's entry, which the program finds by its C name.
#include "print_module.hpp"
#include "print_page.hpp"

#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT void pollen_show_print_preview(QWidget *parent, const pollen::Clock &clock)
{
    pollen::showPrintPreview(parent, clock);
}

static_assert(std::is_same_v<decltype(pollen_show_print_preview), pollen::ShowPrintPreview>);
