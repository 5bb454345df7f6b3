#include "Showpiece/NorvaLabChangeCard.h"

void UNorvaLabChangeCard::Refresh() {}
