#include "InputActionValue.h"

UENUM_REG(EInputActionValueType, "EnhancedInput", Boolean, Axis1D, Axis2D, Axis3D)

IMPLEMENT_STRUCT(FInputActionValue)
{
	UPROPERTY_REG(Value, CPF_None);
	UPROPERTY_REG(ValueType, CPF_None);
}
