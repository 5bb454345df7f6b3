#include "Engine/AssetUserData.h"
