#include "CountingTestStorage.h"

IMPLEMENT_CLASS(UCountingTestStorage)
{
}
