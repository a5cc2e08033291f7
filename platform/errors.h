#pragma once
// The program's errors. Each carries the French message that the error box
// shows; a command that throws one ends at that step.
#include <stdexcept>
#include <string>

class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& message) : std::runtime_error(message) {}
};

// A dialog text that StrToInt or StrToFloat cannot read.
class ConvertError : public AppError {
public:
    using AppError::AppError;
};

// Errors of the floating-point environment.
class FloatError : public AppError {
public:
    using AppError::AppError;
};

class FloatOverflowError : public FloatError {
public:
    FloatOverflowError() : FloatError("Débordement en virgule flottante") {}
};

class FloatZeroDivideError : public FloatError {
public:
    FloatZeroDivideError() : FloatError("Division par zéro en virgule flottante") {}
};

class FloatInvalidOperationError : public FloatError {
public:
    FloatInvalidOperationError() : FloatError("Opération en virgule flottante incorrecte") {}
};

// A drawing parameter that the engine refuses before drawing anything.
class RangeError : public AppError {
public:
    using AppError::AppError;
};
