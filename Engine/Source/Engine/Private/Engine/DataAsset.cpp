#include "Engine/DataAsset.h"

IMPLEMENT_CLASS(UDataAsset, CLASS_Abstract)
{
}

IMPLEMENT_CLASS(UPrimaryDataAsset, CLASS_Abstract)
{
}
