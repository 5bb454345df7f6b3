#include "NorvaLab.h"

#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY(LogNorvaLab);

/** The showcase's classes register themselves; the module object has nothing to start. */
class FNorvaLabModule : public IModuleInterface
{
};

IMPLEMENT_MODULE(FNorvaLabModule, NorvaLab)
