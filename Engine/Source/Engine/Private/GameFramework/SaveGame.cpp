#include "GameFramework/SaveGame.h"

