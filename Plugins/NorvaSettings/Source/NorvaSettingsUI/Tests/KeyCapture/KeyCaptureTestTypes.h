#pragma once
// A single-key setting kind of a game that refuses one key the framework
// would allow, and a sound object for the theme's sound roles.

#include "CoreMinimal.h"
#include "Definitions/NorvaSettingKinds.h"
#include "KeyCaptureTestTypes.generated.h"

UCLASS()
class UTestPickyKeySetting : public UNorvaSettingKeyBinding
{
	GENERATED_BODY()

public:
	/** F12 is the game's screenshot key: never a value. */
	bool NormalizeValue(const FString& ValueText, const TArray<FNorvaSettingOption>& Options, FString& OutNormalText) const override
	{
		return !ValueText.Equals(TEXT("F12")) && Super::NormalizeValue(ValueText, Options, OutNormalText);
	}
};

UCLASS()
class UTestCaptureSound : public UObject
{
	GENERATED_BODY()
};
