#include "GameFramework/SaveGame.h"

IMPLEMENT_CLASS(USaveGame, CLASS_Abstract)
{
}
