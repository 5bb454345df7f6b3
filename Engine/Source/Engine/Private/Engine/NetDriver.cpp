#include "Engine/NetDriver.h"

IMPLEMENT_CLASS(UNetDriver)
{
}
