#include "NorvaLabUI.h"

#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogNorvaLabUI);

/** The interface's classes register themselves; the module object has nothing to start. */
class FNorvaLabUIModule : public IModuleInterface
{
};

IMPLEMENT_MODULE(FNorvaLabUIModule, NorvaLabUI)
