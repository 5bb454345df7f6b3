#pragma once
// A preview whose native refresh and Blueprint hook record their turns, and
// one that overrides neither.

#include "CoreMinimal.h"
#include "Previews/NorvaSettingsPreview.h"
#include "PreviewTestTypes.generated.h"

UCLASS()
class UTestRecordingPreview : public UNorvaSettingsPreview
{
	GENERATED_BODY()

public:
	TArray<FString> Turns;

	void NativeRefreshPreview() override { Turns.Add("native"); }

	UFUNCTION(ScriptOverride = ReceiveRefreshPreview)
	void ScriptRefreshPreview() { Turns.Add("script"); }
};

UCLASS()
class UTestPlainPreview : public UNorvaSettingsPreview
{
	GENERATED_BODY()
};
