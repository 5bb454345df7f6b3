#include "Engine/DataAsset.h"

