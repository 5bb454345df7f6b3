#pragma once
// The engine's legacy subtitle manager: the one current subtitle text of the
// game, set by the engine's own subtitle playback and announced to whoever
// draws it. Game thread only.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Internationalization/Text.h"

class FSubtitleManager
{
public:
	DECLARE_EVENT_OneParam(FSubtitleManager, FOnSetSubtitleText, const FText&);

	static FSubtitleManager* GetSubtitleManager();

	/** Fires with every text set, an empty one when the subtitle goes. */
	FOnSetSubtitleText& OnSetSubtitleText() { return SetSubtitleTextEvent; }

	/** Makes Text the current subtitle and announces it. */
	void SetSubtitleText(const FText& Text);
	const FText& GetSubtitleText() const { return CurrentText; }

private:
	FOnSetSubtitleText SetSubtitleTextEvent;
	FText CurrentText;
};
