#include "SubtitleManager.h"

FSubtitleManager* FSubtitleManager::GetSubtitleManager()
{
	static FSubtitleManager Instance;
	return &Instance;
}

void FSubtitleManager::SetSubtitleText(const FText& Text)
{
	CurrentText = Text;
	SetSubtitleTextEvent.Broadcast(Text);
}
