#pragma once
// A guide condition reached when a screen of a class is open on the player's
// screen stack (anywhere on it, not only on top), or, with bWhenClosed, when
// none is.

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabScreenCondition.generated.h"

class UNorvaSettingsCoreUIScreen;
class UNorvaSettingsCoreUIStackSubsystem;

UCLASS()
class UNorvaLabScreenCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere)
	TSoftClassPtr<UUserWidget> Screen;

	UPROPERTY(EditAnywhere)
	bool bWhenClosed = false;

	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;
	FString GetStatusText() const override;

	/** Bound to the stack's opened and closed events; looks at the whole stack again. */
	UFUNCTION()
	void HandleScreenEvent(UNorvaSettingsCoreUIScreen* Changed);

	TWeakObjectPtr<ULocalPlayer> Player;
	bool bBound = false;

private:
	void Evaluate();
	UNorvaSettingsCoreUIStackSubsystem* GetStack() const;
	/** Whether an open screen of the class is on the stack; null class: false. */
	bool IsScreenOpen(UClass* ScreenClass) const;
};
