#include "SubtitleManager.h"

FSubtitleManager* FSubtitleManager::GetSubtitleManager()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FSubtitleManager* const Instance = new FSubtitleManager();
	return Instance;
}

void FSubtitleManager::SetSubtitleText(const FText& Text)
{
	CurrentText = Text;
	SetSubtitleTextEvent.Broadcast(Text);
}
