#pragma once
// A placed camera: a view target that looks through its own camera
// component (its root).

#include "GameFramework/Actor.h"
#include "CameraActor.generated.h"

class UCameraComponent;

UCLASS()
class ACameraActor : public AActor
{
	GENERATED_BODY()

public:
	ACameraActor();

	UCameraComponent* GetCameraComponent() const { return CameraComponent; }

protected:
	UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
	TObjectPtr<UCameraComponent> CameraComponent;
};
