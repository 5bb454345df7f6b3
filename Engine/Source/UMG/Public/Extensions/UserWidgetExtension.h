#pragma once
// An object that adds behaviour to a user widget without subclassing it:
// the widget calls its extensions from its own life (initialised, pre-construct,
// construct, destruct). Added with UUserWidget::AddExtension; an extension
// added to a widget that is already initialised or constructed is told so at
// once (Initialize, then Construct), as the engine does.

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UserWidgetExtension.generated.h"

class UUserWidget;

UCLASS(Abstract, DefaultToInstanced)
class UUserWidgetExtension : public UObject
{
	GENERATED_BODY()

public:
	/** The widget the extension belongs to (its outer). */
	UUserWidget* GetUserWidget() const;

	virtual void Initialize() {}
	virtual void PreConstruct(bool bIsDesignTime) { (void)bIsDesignTime; }
	virtual void Construct() {}
	virtual void Destruct() {}
};
