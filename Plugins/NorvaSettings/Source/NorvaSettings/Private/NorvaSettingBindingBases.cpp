/*
 * Registers two abstract base classes for setting bindings, both meant to be edited inline as
 * instanced objects.
 */
#include "NorvaSettingBindingBases.h"

namespace
{
constexpr EClassFlags BindingFlags = CLASS_EditInlineNew | CLASS_DefaultToInstanced | CLASS_CollapseCategories;
} // namespace

IMPLEMENT_CLASS(UNorvaSettingEngineBinding, CLASS_Abstract | BindingFlags)
{
}

IMPLEMENT_CLASS(UNorvaSettingGameUserSettingsBinding, CLASS_Abstract | BindingFlags)
{
}
